#include "app/command_line.h"
#include "app/frm_main.h"
#include "app/program_information.h"
#include "app/services.h"
#include "app/signals.h"
#include "app/state_file.h"
#include "app/translation.h"
#include "picture/picture_commands.h"
#include "platform/qt_folder_browser.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_open_dialog.h"
#include "platform/qt_printer_dialogs.h"
#include "platform/system/text_codec.h"

#include <QApplication>
#include <QStringList>
#include <memory>
#include <utility>

#include <cstdio>

int main(int argc, char** argv) {
    // The locale as QApplication sets it, before anything reads the arguments.
    quorrel::SetLocaleFromEnvironment();
    // --help and --version are answered on the terminal with no window, so with no display.
    if (const auto request = quorrel::RequestedInformation(argc, argv)) {
        const QCoreApplication information(argc, argv);
        const QByteArray text = quorrel::ToSystemText(quorrel::InformationText(
            *request, quorrel::DecideProgramFiles(QCoreApplication::applicationFilePath())));
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    // A JPEG named on the command line starts decoding for the paper preview of the last start
    // before anything else, and decodes while Qt starts and the window is built. Nothing here
    // touches a QObject (the thread that first does becomes Qt's main thread).
    const QString stateFile = quorrel::StateFile::DefaultPath();
    quorrel::EarlyDecode early =
        quorrel::DecodeAhead(quorrel::ParseCommandLine(quorrel::ProgramArguments(argc, argv)).path,
                             quorrel::StateFile(stateFile).PreviewSize());

    QApplication app(argc, argv);
    early.ApplicationStarted();
    // The arguments one by one, after the program's own path, with the bytes they came in (Qt's
    // own options taken out).
    const QStringList arguments = quorrel::ProgramArguments(argc, argv);
    quorrel::InstallJapaneseTranslation(app);

    quorrel::Services services;
    services.executablePath = QCoreApplication::applicationFilePath();
    auto messageBoxes = std::make_unique<quorrel::QtMessageBoxes>();
    quorrel::QtMessageBoxes& boxes = *messageBoxes;
    services.messageBoxes = std::move(messageBoxes);
    services.folderBrowser = std::make_unique<quorrel::QtFolderBrowser>();
    services.stateFile = stateFile;
    services.openDialogs = std::make_unique<quorrel::QtOpenDialogs>(services.stateFile);
    services.endProgram = [] { QCoreApplication::exit(0); };
    quorrel::QtPrinterDialogs& printerDialogs = quorrel::UseRealPrinting(services);

    quorrel::FrmMain window(services);
    printerDialogs.setOwner(&window);
    boxes.setOwner(&window);
    quorrel::EndProgramOnTerminationSignals(&window);
    // While the picture decodes the window's native window is made, which its first showing
    // would otherwise do after the picture is there.
    if (early.started())
        window.winId();
    window.TakeEarlyDecode(std::move(early));
    return quorrel::RunProgram(window, arguments);
}
