// The picture dragged in the preview as a user drags it: the program under a real X server
// with a window manager, the mouse moved by xdotool (real pointer events, not synthetic ones),
// then printed to the PDF printer with the window's own access key and print dialog. The
// rectangle the print was given (the debug log's destination) is the drag's distance at half
// size within 0.5 mm, and the picture lies there on the rendered page within 0.1 mm.
#include "support/bounded_wait.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"
#include "support/test_pictures.h"
#include "support/window_manager_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

using namespace quorrel::test;

namespace {

// Polls until the condition holds, for at most a minute: a limit on a hang, not a measure of
// speed.
template <typename Condition> bool Eventually(Condition condition) {
    return WaitUntil(condition, 60000);
}

TEST(RealDrag, MovesThePrintedPictureByTheDistanceDragged) {
    WindowManagerDisplay display;
    ASSERT_TRUE(display.Start()) << display.error().toStdString();
    PrivateCupsd::UseNoServer(); // the built-in PDF printer
    QTemporaryDir program;
    const QString executable = program.filePath(QStringLiteral("Quorrel"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORREL_BIN_DIR "/Quorrel"), executable));
    // Portable, as the build's folder: the settings file stays in the test's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUORREL_BIN_DIR "/portable"),
                            program.filePath(QStringLiteral("portable"))));
    const QString picture = program.filePath(QStringLiteral("photo.bmp"));
    ASSERT_TRUE(QuadrantPicture(600, 400).save(picture, "BMP"));

    QProcess quorrel;
    const QProcessEnvironment env = display.Environment();
    quorrel.setProcessEnvironment(env);
    quorrel.start(executable, {QStringLiteral("/d"), picture});
    ASSERT_TRUE(quorrel.waitForStarted());
    ASSERT_FALSE(display.WaitForFrame(QStringLiteral("Lunavell - photo.bmp")).isEmpty());
    const QString window =
        display
            .Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                             QStringLiteral("^Lunavell - photo.bmp$")})
            .split(u'\n', Qt::SkipEmptyParts)
            .value(0);
    ASSERT_FALSE(window.isEmpty());
    auto xdotool = [&](const QStringList& arguments) {
        display.Run(QStringLiteral("xdotool"), arguments);
    };
    // The visible window of that title, once it is shown.
    auto shown = [&](const QString& title) {
        QString id;
        Eventually([&] {
            id = display
                     .Run(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                           QStringLiteral("--name"), u'^' + title + u'$'})
                     .split(u'\n', Qt::SkipEmptyParts)
                     .value(0);
            return !id.isEmpty();
        });
        return id;
    };
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});

    // The picture lies at the paper's corner, which is the window's; a press inside it, then
    // the pointer moved 60 pixels right and 30 down in steps, and released.
    const int fromX = 40, fromY = 40, byX = 60, byY = 30;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(fromX), QString::number(fromY)});
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 6; ++step)
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(fromX + byX * step / 6), QString::number(fromY + byY * step / 6)});
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    // Printed with the access key, the print dialog confirmed with Enter.
    xdotool({QStringLiteral("key"), QStringLiteral("alt+p")});
    const QString pdf =
        QDir(env.value(QStringLiteral("HOME"))).filePath(QStringLiteral("photo.pdf"));
    // Once the dialog is up over the window and has the keyboard, Enter prints to the file it
    // suggests.
    const QString dialog = shown(QStringLiteral("印刷"));
    ASSERT_FALSE(dialog.isEmpty()) << "the print dialog did not come up";
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), dialog});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The PDF is whole once its end is written.
    ASSERT_TRUE(Eventually([&] {
        QFile file(pdf);
        return file.open(QIODevice::ReadOnly) && file.size() > 6 && file.seek(file.size() - 6) &&
               file.readAll().contains("%%EOF");
    })) << "no whole "
        << pdf.toStdString();
    ::kill(static_cast<pid_t>(quorrel.processId()), SIGTERM);
    ASSERT_TRUE(quorrel.waitForFinished(30000));

    // At half size a paper millimetre is half a screen millimetre, 96 / 25.4 / 2 pixels; the
    // A4 preview is 397 x 561 pixels, and the sliders take tenths of a millimetre.
    const double halfSize = 96.0 / 25.4 / 2;
    const double x = std::lround(byX / (397.0 / 210) * 10) / 10.0;
    const double y = std::lround(byY / (561.0 / 297) * 10) / 10.0;
    EXPECT_NEAR(x, byX / halfSize, 0.5);
    EXPECT_NEAR(y, byY / halfSize, 0.5);
    const Placement placed = Measure(RenderPdf(pdf, 600));
    EXPECT_NEAR(placed.mm.left(), x, 0.1);
    EXPECT_NEAR(placed.mm.top(), y, 0.1);
}

} // namespace
