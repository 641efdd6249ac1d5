// A start of the program in a process of its own, for the single-instance and signal tests:
//   instance_probe <executable path> [--stay] [--real-boxes]
// runs the start-up on the given program folder and prints "refused", "ended" (a signal
// ended the start-up after its error report) or "started", then each message shown. With --stay it
// keeps running (holding its instance lock) until it is closed by SIGTERM, SIGINT or SIGHUP, and
// then prints "closed". Message boxes are scripted (they return at once) unless --real-boxes is
// given: then they are real modal boxes, each announced by a line "box: <its first line>"
// before it is shown.
#include "app/frm_main.h"
#include "app/signals.h"
#include "platform/qt_message_boxes.h"
#include "support/scripted_folder_browser.h"
#include "support/scripted_message_boxes.h"
#include "support/scripted_open_dialog.h"

#include <QApplication>
#include <cstdio>

namespace {

class AnnouncedBoxes : public quorrel::QtMessageBoxes {
  public:
    void Show(const QString& text, const QString& caption, quorrel::MessageIcon icon) override {
        std::printf("box: %s\n", text.section(QStringLiteral("\r\n"), 0, 0).toUtf8().constData());
        std::fflush(stdout);
        quorrel::QtMessageBoxes::Show(text, caption, icon);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QStringList options = QCoreApplication::arguments().mid(2);
    quorrel::Services services;
    services.executablePath = QString::fromLocal8Bit(argv[1]);
    quorrel::test::ScriptedMessageBoxes* shown = nullptr;
    if (options.contains(QStringLiteral("--real-boxes"))) {
        services.messageBoxes = std::make_unique<AnnouncedBoxes>();
    } else {
        auto messages = std::make_unique<quorrel::test::ScriptedMessageBoxes>();
        shown = messages.get();
        services.messageBoxes = std::move(messages);
    }
    services.folderBrowser = std::make_unique<quorrel::test::ScriptedFolderBrowser>();
    services.openDialogs = std::make_unique<quorrel::test::ScriptedOpenDialogs>();
    services.endProgram = [] { QCoreApplication::exit(0); };
    quorrel::UseRealPrinting(services);
    const bool stay = options.contains(QStringLiteral("--stay"));

    quorrel::FrmMain window(services);
    quorrel::EndProgramOnTerminationSignals(&window);
    // The program's own run; "started" once the start-up is through.
    auto report = [&](const char* outcome) {
        std::printf("%s\n", outcome);
        if (shown)
            for (const auto& m : shown->shown)
                std::printf("message: %s\n", m.text.toUtf8().constData());
        std::fflush(stdout);
    };
    bool started = false;
    const int rc = quorrel::RunProgram(window, {}, [&] {
        started = true;
        report("started");
        return stay;
    });
    if (!started)
        report(window.refused() ? "refused" : "ended");
    else if (stay)
        std::printf("closed\n");
    return rc;
}
