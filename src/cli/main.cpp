#include "app/command_line.h"
#include "app/file_places.h"
#include "cli/print_program.h"
#include "platform/system/text_codec.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdlib>

int main(int argc, char** argv) {
    quorrel::SetLocaleFromEnvironment();
    // The program never shows a window: it needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorrel-print"));
    const int status =
        quorrel::cli::RunPrintProgram(quorrel::ProgramArguments(argc, argv),
                                      quorrel::AppPathOf(QCoreApplication::applicationFilePath()));
    // The program ends here, without the application object's teardown: on the offscreen
    // platform that first loads the whole font configuration, only to drop it again (some 40 ms
    // for a program that never draws a letter). Everything the program wrote is closed by now,
    // its messages flushed as they were written; exit() still flushes the standard streams and
    // runs what is registered to run at the end.
    std::exit(status);
}
