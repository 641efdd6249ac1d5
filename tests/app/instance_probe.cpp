// A start of the program in a process of its own, for the single-instance tests:
//   instance_probe <executable path> [--stay]
// runs the start-up with scripted message boxes on the given program folder and prints
// "refused" or "started", then each message shown. With --stay it keeps running (holding its
// instance lock) until it is closed by SIGTERM, SIGINT or SIGHUP, and then prints "closed".
#include "app/frm_main.h"
#include "app/signals.h"
#include "support/scripted_folder_browser.h"
#include "support/scripted_message_boxes.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    quorrel::Services services;
    services.executablePath = QString::fromLocal8Bit(argv[1]);
    auto messages = std::make_unique<quorrel::test::ScriptedMessageBoxes>();
    auto* shown = messages.get();
    services.messageBoxes = std::move(messages);
    services.folderBrowser = std::make_unique<quorrel::test::ScriptedFolderBrowser>();
    services.endProgram = [] { QCoreApplication::exit(0); };
    quorrel::UseRealPrinting(services);
    const bool stay = argc > 2 && QByteArray(argv[2]) == "--stay";

    quorrel::FrmMain window(services);
    quorrel::CloseWindowOnTerminationSignals(&window);
    const bool started = window.Form_Load(QString());
    std::printf("%s\n", started ? "started" : "refused");
    for (const auto& m : shown->shown)
        std::printf("message: %s\n", m.text.toUtf8().constData());
    std::fflush(stdout);
    if (!started || !stay)
        return 0;
    window.show();
    const int rc = app.exec();
    std::printf("closed\n");
    return rc;
}
