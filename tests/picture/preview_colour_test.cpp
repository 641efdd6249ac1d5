// The paper preview shows a picture's colours as the screen shows colours: the program, started
// on a virtual display with a picture named on its command line, converts the picture from its
// own profile to the profile the display publishes on its root window (sRGB without one), and
// a screenshot shows each patch within 10 levels of ImageMagick's conversion of the same file.
#include "support/case_name.h"
#include "support/colour_pictures.h"
#include "support/running_program.h"
#include "support/virtual_display.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorrel::test {
namespace {

constexpr int Levels = 10;

const QStringList RgbPatches{QStringLiteral("rgb(220,30,30)"), QStringLiteral("rgb(30,200,40)"),
                             QStringLiteral("rgb(40,60,210)"), QStringLiteral("rgb(150,120,60)")};

// A colour daemon's part: publishes an ICC profile on the display's root window and stays
// connected (the display forgets its properties when its last client leaves).
class ScreenProfilePublisher {
  public:
    ScreenProfilePublisher(const QString& display, const QByteArray& icc)
        : m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (xcb_connection_has_error(m_connection))
            return;
        static constexpr char Name[] = "_ICC_PROFILE";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, sizeof Name - 1, Name), nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        if (atom && screen) {
            xcb_generic_error_t* error = xcb_request_check(
                m_connection,
                xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, screen->root,
                                            atom->atom, XCB_ATOM_CARDINAL, 8,
                                            std::uint32_t(icc.size()), icc.constData()));
            m_published = !error;
            std::free(error);
        }
        std::free(atom);
    }
    ~ScreenProfilePublisher() { xcb_disconnect(m_connection); }
    ScreenProfilePublisher(const ScreenProfilePublisher&) = delete;
    ScreenProfilePublisher& operator=(const ScreenProfilePublisher&) = delete;

    bool published() const { return m_published; }

  private:
    xcb_connection_t* m_connection;
    bool m_published = false;
};

struct Case {
    const char* name;
    const char* file;
    const char* profile; // the picture's; nullptr: none
    ColourPatches patches;
    const char* screen; // the display's profile; nullptr: none (sRGB)
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PreviewColours : public ::testing::TestWithParam<Case> {};

// Pixels of the screenshot within the levels of a colour.
int PixelsNear(const QImage& screen, QRgb colour, int levels) {
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            count += std::abs(qRed(row[x]) - qRed(colour)) <= levels &&
                     std::abs(qGreen(row[x]) - qGreen(colour)) <= levels &&
                     std::abs(qBlue(row[x]) - qBlue(colour)) <= levels;
    }
    return count;
}

TEST_P(PreviewColours, ShowsThePatchesAsTheColourManagedConversionDoes) {
    const Case& c = GetParam();
    VirtualDisplay display;
    ASSERT_TRUE(display.running()) << "Xvfb did not start";
    std::unique_ptr<ScreenProfilePublisher> publisher;
    if (c.screen) {
        QFile profile(ShippedProfile(c.screen));
        ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
        publisher = std::make_unique<ScreenProfilePublisher>(display.name(), profile.readAll());
        ASSERT_TRUE(publisher->published());
    }

    // A portable copy of the program folder, so that its settings stay in the copy.
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    QProcess copy;
    copy.start(QStringLiteral("cp"),
               {QStringLiteral("-a"), QStringLiteral(QUORREL_BIN_DIR), program});
    ASSERT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0);
    for (const char* left : {"Quorrel.ini", "setting.ini", "debug.log"})
        QFile::remove(program + u'/' + QString::fromLatin1(left));
    const QString home = dir.filePath(QStringLiteral("home"));

    const QString picture = dir.filePath(QString::fromLatin1(c.file));
    ColourPatches patches = c.patches;
    patches.patch = 256; // about 45 screen pixels a side in the preview
    if (c.profile) {
        ASSERT_TRUE(WriteProfiledPicture(picture, patches, ShippedProfile(c.profile)));
    } else {
        ASSERT_TRUE(WriteProfiledPicture(picture, patches, ShippedProfile("colord/sRGB.icc"),
                                         {QStringLiteral("-strip")}));
    }
    const std::vector<QRgb> expected = ReferencePatchColours(
        picture, patches, c.screen ? ShippedProfile(c.screen) : QString(), c.profile != nullptr);

    QProcessEnvironment env = ProgramEnvironment(home);
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                       QStringLiteral(":strict_string_checks=0"));
    RunningProgram running(program + QStringLiteral("/Quorrel"), {picture}, env);
    ASSERT_TRUE(running.started());
    const QString title = QStringLiteral("Lunavell - ") + QString::fromLatin1(c.file);
    QImage screen;
    // Each patch covers most of its 45 x 45 pixels once the picture is shown.
    const auto shown = [&] {
        if (!display.windowNames().contains(title))
            return false;
        screen = display.screenshot().convertToFormat(QImage::Format_RGB32);
        for (const QRgb colour : expected)
            if (PixelsNear(screen, colour, Levels) < 1500)
                return false;
        return true;
    };
    const bool matched = running.waitUntil(shown);
    if (!matched) {
        screen.save(dir.filePath(QStringLiteral("shot.png")));
        for (std::size_t i = 0; i < expected.size(); ++i)
            ADD_FAILURE() << "patch " << i << ": " << PixelsNear(screen, expected[i], Levels)
                          << " pixels within " << Levels << " levels of (" << qRed(expected[i])
                          << ", " << qGreen(expected[i]) << ", " << qBlue(expected[i]) << ")";
    }
    EXPECT_EQ(running.terminate(), 0) << running.output().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PreviewColours,
    ::testing::Values(
        Case{"ProPhotoPng", "prophoto.png", "colord/ProPhotoRGB.icc", {RgbPatches}, nullptr},
        Case{"AdobeRgbJpeg", "adobe.jpg", "colord/AdobeRGB1998.icc", {RgbPatches}, nullptr},
        Case{"SwappedChannelsTiff",
             "swapped.tif",
             "colord/SwappedRedAndGreen.icc",
             {RgbPatches},
             nullptr},
        Case{"GreyPng", "grey.png", "Gray.icc", {GreyPatches, "Gray"}, nullptr},
        Case{"UntaggedPngOnAWideGamutScreen",
             "plain.png",
             nullptr,
             {RgbPatches},
             "colord/AdobeRGB1998.icc"},
        Case{"ProPhotoPngOnAWideGamutScreen",
             "prophoto.png",
             "colord/ProPhotoRGB.icc",
             {RgbPatches},
             "colord/AdobeRGB1998.icc"},
        Case{"CmykJpeg", "cmyk.jpg", "ghostscript/ps_cmyk.icc", {CmykPatches, "CMYK"}, nullptr},
        Case{"CmykJpegOnAWideGamutScreen",
             "cmyk.jpg",
             "ghostscript/ps_cmyk.icc",
             {CmykPatches, "CMYK"},
             "colord/AdobeRGB1998.icc"}),
    CaseName());

} // namespace
} // namespace quorrel::test
