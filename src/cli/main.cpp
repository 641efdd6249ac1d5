#include "app/command_line.h"
#include "app/file_places.h"
#include "cli/print_program.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    // The program never shows a window: it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorrel-print"));
    return quorrel::cli::RunPrintProgram(
        quorrel::ProgramArguments(argc, argv),
        quorrel::AppPathOf(QCoreApplication::applicationFilePath()));
}
