// The real message boxes under a real window manager: a box that follows a dialog opens over
// the main window that owns it, and is wide enough for its whole caption in the title bar.
#include "support/bounded_wait.h"
#include "support/window_manager_display.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QRect>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace quorrel::test;

namespace {

struct ProbeAnswer {
    QRect owner, box;
    bool ownedByTheWindow = false;
    int titleBar = 0;
};

enum class Probe { Answered, Silent, Partial };

// Runs the probe with the text on the display, holding the box open until the window
// manager has framed it. Silent: it said nothing at all, its own window never shown, which is
// the display's fault (a window manager that announced itself but maps nothing), not the box's.
Probe RunProbe(const WindowManagerDisplay& display, const QString& text, ProbeAnswer& answer) {
    QProcess probe;
    probe.setProcessEnvironment(display.Environment());
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(QStringLiteral(MESSAGE_BOX_PROBE), {text, QStringLiteral("--hold")});
    int found = 0;
    QByteArray said;
    const QDeadlineTimer limit(60000);
    while (found < 2 && !limit.hasExpired()) {
        if (!probe.canReadLine() && !probe.waitForReadyRead(1000) &&
            probe.state() == QProcess::NotRunning)
            break;
        while (probe.canReadLine()) {
            const QByteArray line = probe.readLine();
            said += line;
            const QList<QByteArray> f = line.trimmed().split(' ');
            auto rect = [&f] {
                return QRect(f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt());
            };
            if (f[0] == "owner" && f.size() == 5) {
                answer.owner = rect();
                ++found;
            } else if (f[0] == "box" && f.size() == 6) {
                answer.box = rect();
                answer.ownedByTheWindow = f[5] == "1";
                ++found;
            }
        }
    }
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const QStringList extents = display.WaitForFrame(QStringLiteral("Lunavell")).split(u',');
    if (extents.size() == 4)
        answer.titleBar = extents[2].trimmed().toInt();
    const Probe result =
        found == 2 ? Probe::Answered : (said.isEmpty() ? Probe::Silent : Probe::Partial);
    if (result != Probe::Answered)
        std::cerr << "the probe said: " << said.toStdString() << " state " << probe.state()
                  << " exit " << probe.exitCode() << "\n";
    KillAndWait(probe);
    return result;
}

// The program's shortest message, and one of two lines, one after the other on one display.
TEST(MessageBoxUnderAWindowManager, OpensOverItsWindowWithItsWholeCaption) {
    auto display = std::make_unique<WindowManagerDisplay>();
    ASSERT_TRUE(display->Start()) << display->error().toStdString();
    for (const char* text : {"印刷処理で失敗しました。",
                             "印刷する画像が選択されていません。\r\n画像を指定してください。"}) {
        SCOPED_TRACE(text);
        ProbeAnswer a;
        Probe probe = RunProbe(*display, QString::fromUtf8(text), a);
        if (probe == Probe::Silent) {
            // Once more on a new display.
            display = std::make_unique<WindowManagerDisplay>();
            ASSERT_TRUE(display->Start()) << display->error().toStdString();
            a = ProbeAnswer{};
            probe = RunProbe(*display, QString::fromUtf8(text), a);
        }
        ASSERT_EQ(probe, Probe::Answered) << "the probe gave no whole answer";

        EXPECT_TRUE(a.ownedByTheWindow);
        // Centred over the window (the window manager may move it a little), not on the
        // screen, whose centre is far from the window's.
        const QPoint offset = a.box.center() - a.owner.center();
        EXPECT_LE(offset.manhattanLength(), 40) << "box at " << a.box.x() << "," << a.box.y();

        // The title bar holds the caption in bold, the window's icon and three buttons, each
        // about as wide as the bar is high.
        ASSERT_GT(a.titleBar, 0) << "the window manager framed the box";
        QFont bold = QGuiApplication::font();
        bold.setBold(true);
        const int caption = QFontMetrics(bold).horizontalAdvance(QStringLiteral("Lunavell"));
        EXPECT_GE(a.box.width(), caption + 4 * a.titleBar) << "title bar " << a.titleBar;
    }
}

} // namespace
