// The program at a scale factor of 2 under a real window manager: the window, frame included,
// stays on the screen, its lower part within reach.
#include "support/bounded_wait.h"
#include "support/portable_copy.h"
#include "support/private_cupsd.h"
#include "support/window_manager_display.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

using namespace quorrel::test;

namespace {

// A number that xwininfo prints after the label, or -1.
int XwininfoValue(const QString& out, const QString& label) {
    const QRegularExpression line(QRegularExpression::escape(label) +
                                  QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch m = line.match(out);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

TEST(ScaledWindowUnderAWindowManager, StaysWholeOnTheScreen) {
    WindowManagerDisplay display;
    ASSERT_TRUE(display.Start()) << display.error().toStdString();
    PrivateCupsd::UseNoServer(); // the built-in PDF printer, at once
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    const QString executable = program.executable();

    QProcess quorrel;
    QProcessEnvironment env = display.Environment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    quorrel.setProcessEnvironment(env);
    quorrel.setProcessChannelMode(QProcess::ForwardedChannels);
    quorrel.start(executable, {});
    ASSERT_TRUE(quorrel.waitForStarted());
    const QStringList frame = display.WaitForFrame(QStringLiteral("Lunavell")).split(u',');
    ASSERT_EQ(frame.size(), 4) << "the window manager framed no window";
    // The program takes the frame off its size once the window manager has framed it, a
    // moment after the frame is announced: the window is measured once it has settled, its
    // place and size the same three times in a row a little apart.
    auto measure = [&] {
        return display.Run(QStringLiteral("xwininfo"),
                           {QStringLiteral("-name"), QStringLiteral("Lunavell")});
    };
    auto geometry = [](const QString& out) {
        return QStringList{
            QString::number(XwininfoValue(out, QStringLiteral("Absolute upper-left X"))),
            QString::number(XwininfoValue(out, QStringLiteral("Absolute upper-left Y"))),
            QString::number(XwininfoValue(out, QStringLiteral("Width"))),
            QString::number(XwininfoValue(out, QStringLiteral("Height")))};
    };
    QString info = measure();
    int same = 0;
    for (const QDeadlineTimer settle(20000); same < 2 && !settle.hasExpired();) {
        QThread::msleep(300);
        const QString again = measure();
        same = geometry(again) == geometry(info) ? same + 1 : 0;
        info = again;
    }
    KillAndWait(quorrel);

    const int left = XwininfoValue(info, QStringLiteral("Absolute upper-left X"));
    const int top = XwininfoValue(info, QStringLiteral("Absolute upper-left Y"));
    const int width = XwininfoValue(info, QStringLiteral("Width"));
    const int height = XwininfoValue(info, QStringLiteral("Height"));
    ASSERT_GT(width, 0) << info.toStdString();
    ASSERT_GT(height, 0) << info.toStdString();
    // The frame's left, right, top and bottom parts, around the client area.
    const int frameLeft = frame[0].trimmed().toInt(), frameRight = frame[1].trimmed().toInt();
    const int frameTop = frame[2].trimmed().toInt(), frameBottom = frame[3].trimmed().toInt();
    // The virtual screen is 1280 x 1024 pixels, 640 x 512 at the scale factor.
    EXPECT_GE(left - frameLeft, 0);
    EXPECT_GE(top - frameTop, 0);
    EXPECT_LE(left + width + frameRight, 1280) << info.toStdString();
    EXPECT_LE(top + height + frameBottom, 1024) << info.toStdString();
}
