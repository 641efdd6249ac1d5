// The program as a user starts it, under a real window manager: the frame that openbox puts
// around the window must not creep into the stored size from one start to the next.
#include "support/portable_copy.h"
#include "support/private_cupsd.h"
#include "support/window_manager_display.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

using namespace quorrel::test;

namespace {

// The four window lines of the settings file.
QByteArray Geometry(const QString& settingsFile) {
    QFile file(settingsFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("Xpos=") || line.startsWith("Ypos=") || line.startsWith("Xsize=") ||
            line.startsWith("Ysize="))
            lines += line.trimmed() + ' ';
    return lines;
}

} // namespace

TEST(WindowUnderAWindowManager, StoredGeometryStaysTheSameOverThreeStarts) {
    WindowManagerDisplay display;
    ASSERT_TRUE(display.Start()) << display.error().toStdString();
    PrivateCupsd::UseNoServer(); // the built-in PDF printer, at once
    const PortableCopy program(QStringLiteral(QUORREL_BIN_DIR));
    const QString executable = program.executable();
    const QString settingsFile = program.file(QStringLiteral("Quorrel.ini"));

    QByteArray firstStart;
    for (int start = 0; start < 4; ++start) {
        QProcess quorrel;
        quorrel.setProcessEnvironment(display.Environment());
        quorrel.setProcessChannelMode(QProcess::ForwardedChannels);
        quorrel.start(executable, {});
        ASSERT_TRUE(quorrel.waitForStarted());
        const QString frame = display.WaitForFrame(QStringLiteral("Lunavell"));
        ASSERT_FALSE(frame.isEmpty()) << "the window manager framed no window";
        ASSERT_NE(frame, QStringLiteral("0, 0, 0, 0")) << "a frame of no size shows nothing";
        if (start == 0) // the file the first start writes, before the window is shown
            firstStart = Geometry(settingsFile);
        ::kill(static_cast<pid_t>(quorrel.processId()), SIGTERM);
        ASSERT_TRUE(quorrel.waitForFinished(30000));
        ASSERT_EQ(quorrel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Geometry(settingsFile).toStdString(), firstStart.toStdString())
            << "after start " << start + 1;
    }
}
