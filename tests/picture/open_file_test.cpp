/*
 * Opens files through the main window's OpenFile and checks what the user would see: messages,
 * caption, preview picture, sliders and size texts. Tests normally fill a plug-in folder and build
 * the catalogue first, then write a file into the pictures folder and hand over its path. Limits
 * for the plug-in host are set in the folder's services before the load they are meant for.
 * Message boxes are recorded in one list that grows over a test, so a second load or a print
 * command is checked by the new count.
 */
#include "common/error_numbers.h"
#include "layout/layout_text.h"
#include "layout/layout_window.h"
#include "picture/plugin_calls.h"
#include "picture/plugin_host_process.h"
#include "picture/rendlet_binding.h"
#include "platform/system/numbers.h"
#include "platform/system/text_codec.h"
#include "plugin_folder.h"
#include "support/case_name.h"
#include "support/process_table.h"
#include "support/test_pictures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::PluginFolder;
using quorrel::test::RedDescription;
using quorrel::test::WriteFile;
using quorrel::test::WritePicture;

namespace {

// The real main window on A4 paper with a plug-in folder of its own, its catalogue built.
class OpenFileWindow : public test::LayoutWindow {
  protected:
    // The pictures folder has to exist before a test writes its first file there.
    OpenFileWindow() {
        EXPECT_TRUE(test::AddPluginParts(folder.path()));
        EXPECT_TRUE(QDir().mkpath(folder.file(QStringLiteral("pictures"))));
    }

    // Builds the catalogue from plug-ins given as (variant, file name) pairs.
    void BuildCatalogue(const std::vector<std::pair<QString, QString>>& pluginFiles) {
        // An empty list is valid and gives a catalogue that is built but has no plug-in, enough
        // for the native formats. That differs from never calling this, which ends in an error
        // report for a file that needs a plug-in.
        for (const auto& [variant, name] : pluginFiles)
            plugins.addScripted(variant, name);
        w.settings().PluginPath = plugins.path();
        test::BuildInProcess(w.catalogue(), plugins.path(), ProgramRendlet(w.AppPath()));
    }

    QString picturePath(const QString& name) const {
        return folder.file(QStringLiteral("pictures/") + name);
    }
    // Writes raw bytes, for damaged files and for those that a scripted plug-in reads.
    QString writePicture(const QString& name, const QByteArray& bytes) const {
        return WriteFile(picturePath(name), bytes);
    }
    // Writes a real image in the given format; the extension in the name is what OpenFile goes by.
    QString writeImage(const QString& name, QSize size, const char* format) const {
        return WritePicture(picturePath(name), size, format);
    }

    // A reference to the live list, not a snapshot: messages of earlier loads in the same test are
    // still counted.
    const std::vector<test::ScriptedMessageBoxes::Shown>& shown() {
        return folder.messages().shown;
    }

    PluginFolder plugins;
};

// Nothing and Loaded expect no message at all, the other two exactly one.
enum class Outcome {
    Nothing,     // no message, caption kept, no picture
    Loaded,      // the picture is shown
    Unsupported, // the warning; the caption names the file
    Report,      // the error report of OpenFile
};

// The argument is made at run time because the folder is known only once the fixture exists. It
// need not be a valid path: one case returns a lone quote.
struct OpenCase {
    const char* name;
    // Writes what the case needs into the given folder and returns the path argument.
    std::function<QString(const QString& folder)> prepare;
    Outcome outcome;
    // Null skips the caption check at the end of the test; the Nothing cases have their caption
    // checked in the switch.
    const char* caption = nullptr; // for Loaded, Unsupported and Report
    std::int32_t error = 0;        // for Report
};

// WithParamInterface and not TestWithParam, which would bring in a second testing::Test base
// beside the one OpenFileWindow already has.
class OpenFileCases : public OpenFileWindow, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileCases, OpenOrReport) {
    const OpenCase& c = GetParam();
    // The same four plug-ins serve every case. Two of them take dsc files, so a case can show
    // which catalogue row is asked.
    BuildCatalogue({{QStringLiteral("described_jpe"), QStringLiteral("a_jpe.spi")},
                    {QStringLiteral("described_dsc"), QStringLiteral("b_dsc.spi")},
                    {QStringLiteral("failing_dsc"), QStringLiteral("c_dsc.spi")},
                    {QStringLiteral("pic"), QStringLiteral("d_failing_pic.spi")}});
    // An empty name gives the pictures folder with its closing slash. The helper In relies on that
    // slash, as it joins folder and name without a separator.
    const QString argument = c.prepare(picturePath(QString()));
    w.OpenFile(argument);

    switch (c.outcome) {
    case Outcome::Nothing:
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
        EXPECT_FALSE(w.imgPicture()->hasPicture());
        break;
    case Outcome::Loaded:
        // The streamed text is evaluated on failure alone, that is when the list holds a message,
        // so front() is never called on an empty list.
        EXPECT_TRUE(shown().empty()) << shown().front().text.toStdString();
        EXPECT_TRUE(w.imgPicture()->hasPicture());
        EXPECT_FALSE(w.imgPicture()->isHidden());
        break;
    case Outcome::Unsupported:
        // ASSERT, because the next lines index the first message and must not run on an empty
        // list.
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, QStringLiteral("この形式には対応しておりません。"));
        EXPECT_EQ(shown()[0].caption, QStringLiteral("Orvanelle"));
        EXPECT_EQ(shown()[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(w.imgPicture()->isHidden());
        break;
    case Outcome::Report:
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].caption, QStringLiteral("Lunavell"));
        EXPECT_EQ(shown()[0].icon, MessageIcon::Critical);
        // The report is matched by its place line and the error number, so the rest of its wording
        // may change freely.
        EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("場所        : OpenFile()")))
            << shown()[0].text.toStdString();
        EXPECT_TRUE(shown()[0].text.contains(QString::number(c.error)))
            << shown()[0].text.toStdString();
        EXPECT_FALSE(w.imgPicture()->hasPicture());
        break;
    }
    if (c.caption) {
        EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    }
}

// A file in the case's folder.
QString In(const QString& folder, const char* name) {
    return folder + QString::fromUtf8(name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OpenFileCases,
    ::testing::Values(
        OpenCase{"QuotedPath",
                 [](const QString& d) {
                     // The quotes are around the path, not part of the name: the expected caption
                     // shows the file name without them.
                     return u'"' + WritePicture(In(d, "a b.bmp"), QSize(60, 40), "BMP") + u'"';
                 },
                 Outcome::Loaded, "Lunavell - a b.bmp"},
        OpenCase{"QuoteAtOneEndOnly",
                 [](const QString& d) {
                     // A quote at the front alone is not a quoted path. The picture exists, yet
                     // the argument leads to no load and no message.
                     return u'"' + WritePicture(In(d, "a.bmp"), QSize(60, 40), "BMP");
                 },
                 Outcome::Nothing},
        OpenCase{"MissingFile", [](const QString& d) { return In(d, "missing.bmp"); },
                 Outcome::Nothing},
        OpenCase{"Folder",
                 [](const QString& d) {
                     // The folder bears a picture extension, so the extension cannot be what turns
                     // it away.
                     QDir().mkpath(In(d, "folder.bmp"));
                     return In(d, "folder.bmp");
                 },
                 Outcome::Nothing},
        OpenCase{
            "HiddenFile",
            [](const QString& d) { return WritePicture(In(d, ".hidden.bmp"), QSize(6, 4), "BMP"); },
            Outcome::Nothing},
        OpenCase{"CapitalJpg",
                 [](const QString& d) {
                     // The extension is matched without regard to case, while the caption keeps
                     // the capitals of the name.
                     return WritePicture(In(d, "PHOTO.JPG"), QSize(60, 40), "JPEG");
                 },
                 Outcome::Loaded, "Lunavell - PHOTO.JPG"},
        OpenCase{"SmallJpg",
                 [](const QString& d) {
                     return WritePicture(In(d, "photo.jpg"), QSize(60, 40), "JPEG");
                 },
                 Outcome::Loaded, "Lunavell - photo.jpg"},
        OpenCase{
            "DibExtension",
            [](const QString& d) { return WritePicture(In(d, "photo.dib"), QSize(6, 4), "BMP"); },
            Outcome::Loaded, "Lunavell - photo.dib"},
        // jpe is no native extension: it goes to the plug-in that lists it, which reads the
        // file as a description.
        OpenCase{"JpeThroughItsCatalogueRow",
                 [](const QString& d) { return WriteFile(In(d, "photo.jpe"), RedDescription); },
                 Outcome::Loaded, "Lunavell - photo.jpe"},
        OpenCase{"DotInTheFolderNameOnly",
                 [](const QString& d) {
                     // The file is a valid BMP, so its content is not the reason for the refusal.
                     // An extension sought in the whole path would wrongly begin at the dot of
                     // my.pics.
                     QDir().mkpath(In(d, "my.pics"));
                     return WritePicture(In(d, "my.pics/photo"), QSize(6, 4), "BMP");
                 },
                 Outcome::Unsupported, "Lunavell"},
        // b_dsc.spi comes before c_dsc.spi, which would fail.
        OpenCase{"FirstOfTwoRowsDecides",
                 [](const QString& d) { return WriteFile(In(d, "p.dsc"), RedDescription); },
                 Outcome::Loaded, "Lunavell - p.dsc"},
        OpenCase{"UnsupportedFormatLeavesTheProgramsCaption",
                 [](const QString& d) { return WriteFile(In(d, "p.xyz"), "x"); },
                 Outcome::Unsupported, "Lunavell"},
        OpenCase{"DamagedBmp",
                 [](const QString& d) {
                     // The file starts with the BMP signature but has no usable header. The length
                     // 6 is given because the literal holds zero bytes, at which a plain string
                     // would end.
                     return WriteFile(In(d, "damaged.bmp"),
                                      QByteArray("BM\x10\0\0\0", 6) + QByteArray(40, 'x'));
                 },
                 Outcome::Unsupported, "Lunavell"},
        OpenCase{"PngNamedJpg",
                 [](const QString& d) {
                     // A whole PNG under a jpg name: the file is undamaged, so what is refused is
                     // content that does not match its extension.
                     const QString png = WritePicture(In(d, "p.png"), QSize(6, 4), "PNG");
                     QFile::rename(png, In(d, "png.jpg"));
                     return In(d, "png.jpg");
                 },
                 Outcome::Unsupported, "Lunavell"},
        OpenCase{"PluginAnswersFailure",
                 [](const QString& d) { return WriteFile(In(d, "p.pic"), "x"); }, Outcome::Report,
                 "Lunavell", ErrorNumber::ObjectNotSet},
        OpenCase{"PluginHeaderDoesNotFitItsBlocks",
                 [](const QString& d) {
                     // A result that contradicts itself gives the same error number as a plug-in
                     // that answers failure outright.
                     return WriteFile(In(d, "bad.dsc"),
                                      "0 40 16\n40 100 2 24 0 0\nafter-header\nbits 00\n");
                 },
                 Outcome::Report, "Lunavell", ErrorNumber::ObjectNotSet},
        OpenCase{"OneDoubleQuote", [](const QString&) { return QStringLiteral("\""); },
                 Outcome::Report, "Lunavell", ErrorNumber::InvalidArgument}),
    CaseName());

// A file that is found but gives no picture leaves none: the preview is empty, the caption is
// the program's own, and printing gives the no-picture message, also with a picture before.
struct FailedLoadCase {
    const char* name;
    // The extension picks the way to fail: xyz has no reader, gif is read natively, and pic goes
    // to the plug-in.
    const char* file;
    QByteArray bytes;
    // A part of the text is enough, since it is looked for with contains; for the error report
    // this is its place line.
    const char* message; // the message of the failed load
};

// gtest finds this overload by the argument's type and prints the name; without it the raw bytes
// of the struct would be printed.
void PrintTo(const FailedLoadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedLoad : public OpenFileWindow, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedLoad, LeavesNothingPrintable) {
    const FailedLoadCase& c = GetParam();
    BuildCatalogue({{QStringLiteral("pic"), QStringLiteral("pic.spi")}});
    // A good picture comes first, so that the empty state checked below is the work of the failed
    // load and not the state at the start.
    w.OpenFile(writeImage(QStringLiteral("tall.bmp"), {40, 60}, "BMP"));
    ASSERT_TRUE(w.imgPicture()->hasPicture());

    w.OpenFile(writePicture(QString::fromLatin1(c.file), c.bytes));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].text.contains(QString::fromUtf8(c.message)))
        << shown()[0].text.toStdString();
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(w.imgPicture()->isHidden());
    EXPECT_FALSE(model.hasPicture());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell"));
    EXPECT_EQ(w.pictureFileName(), QString());

    w.cmdPrintout_Click();
    // The message of the failed load is still in the list, so the print command's message is the
    // second.
    ASSERT_EQ(shown().size(), 2u);
    EXPECT_EQ(shown()[1].text, QStringLiteral("印刷する画像が選択されていません。\r\n"
                                              "画像を指定してください。"));

    // The next picture opens as usual.
    w.OpenFile(writeImage(QStringLiteral("wide.bmp"), {60, 40}, "BMP"));
    EXPECT_TRUE(w.imgPicture()->hasPicture());
    EXPECT_FALSE(w.imgPicture()->isHidden());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - wide.bmp"));
    // Still two: the good load after the failure adds no message.
    EXPECT_EQ(shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Paths, FailedLoad,
                         ::testing::Values(FailedLoadCase{"UnsupportedFormat", "p.xyz", "x",
                                                          "この形式には対応しておりません。"},
                                           FailedLoadCase{"DamagedGif", "bad.gif", "GIF89a broken",
                                                          "この形式には対応しておりません。"},
                                           FailedLoadCase{"PluginAnswersFailure", "p.pic", "x",
                                                          "場所        : OpenFile()"}),
                         CaseName());

TEST_F(OpenFileWindow, PluginFailureLeavesNoPicture) {
    BuildCatalogue({{QStringLiteral("pic"), QStringLiteral("pic.spi")}});
    // The picture must be there before the failure; otherwise the empty preview below would prove
    // nothing.
    w.OpenFile(writeImage(QStringLiteral("good.bmp"), {60, 40}, "BMP"));
    ASSERT_TRUE(w.imgPicture()->hasPicture());
    w.OpenFile(writePicture(QStringLiteral("p.pic"), "x"));
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(w.imgPicture()->isHidden());
    // The plug-in was loaded for the one call only.
    EXPECT_FALSE(test::IsLibraryLoaded(plugins.file(QStringLiteral("pic.spi"))));
}

// How the user stops a load in its dialog.
enum class StopBy { EscapeKey, Button };

class StoppedLoad : public OpenFileWindow, public ::testing::WithParamInterface<StopBy> {};

// A plug-in that hangs (with a child of its own): after the wait the window offers a small
// dialog, whose button or Esc stops the load and ends the host and its child at once; no
// error report, and the picture stays hidden and empty.
TEST_P(StoppedLoad, HungPluginLoadIsStoppedFromItsDialog) {
    using namespace std::chrono_literals;
    BuildCatalogue({{QStringLiteral("forking_hang"), QStringLiteral("hang.spi")}});
    // The dialog is offered 300 ms into the load, which keeps the test short; it is set before
    // OpenFile starts the load.
    folder.services().pluginHostLimits.stopOffer = 300ms;
    // The file starts empty and serves as the channel back: the plug-in leaves two process numbers
    // in it, first the host's, then its child's.
    const QString picture = writePicture(QStringLiteral("hung.pic"), "");
    QString offered;
    std::vector<pid_t> pids;
    QTimer answer;
    // OpenFile does not return while the load hangs, so this runs in the event loop of that call.
    // It polls, as neither the dialog nor the numbers are there at the start.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        pids = test::NumbersIn(picture);
        // Both are awaited before the load is stopped. A stop before the second number was written
        // would leave no child to check.
        if (!dialog || pids.size() != 2)
            return;
        // Stopped before the key or click is sent, so that a further tick cannot answer a second
        // time.
        answer.stop();
        offered = dialog->windowTitle() + u'|' + dialog->labelText();
        if (GetParam() == StopBy::EscapeKey)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (auto* button = dialog->findChild<QPushButton*>())
            QTest::mouseClick(button, Qt::LeftButton);
    });
    answer.start(50);
    w.OpenFile(picture);
    // Has an effect if the load ended without the dialog ever being answered.
    answer.stop();

    EXPECT_EQ(offered, QStringLiteral("Lunavell|画像を読み込んでいます。"));
    ASSERT_EQ(pids.size(), 2u) << "the plug-in names the host and its child";
    // The host must be gone by the time OpenFile returns. Its child is not a child of this
    // process, so it is given up to two seconds to vanish.
    EXPECT_FALSE(test::ProcessLives(pids[0])) << "the host has ended";
    EXPECT_TRUE(test::AllEndWithin({pids[1]}, 2000)) << "the plug-in's child has ended";
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    EXPECT_TRUE(w.imgPicture()->isHidden());
    // A stopped load keeps the name of the chosen file in the caption, unlike a failed one, which
    // puts the program's own caption back.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Lunavell - hung.pic"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor has gone";
}

INSTANTIATE_TEST_SUITE_P(Ways, StoppedLoad, ::testing::Values(StopBy::EscapeKey, StopBy::Button),
                         [](const ::testing::TestParamInfo<StopBy>& way) {
                             // Without this function gtest would name the two cases by their
                             // index, 0 and 1.
                             return way.param == StopBy::EscapeKey ? std::string("EscapeKey")
                                                                   : std::string("Button");
                         });

TEST_F(OpenFileWindow, CatalogueNeverBuiltIsSubscriptOutOfRange) {
    // The extension must be one without a native reader: png sends the search to the catalogue,
    // which was never built here. With a built catalogue an unknown extension gives the
    // unsupported warning instead.
    w.OpenFile(writePicture(QStringLiteral("p.png"), "x"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("9"))) << shown()[0].text.toStdString();
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("場所        : OpenFile()")));
}

// 600 x 400 pixels are 15875 x 10583 HiMetric, 55.97 x 37.31 mm of preview paper: the sliders
// take 560 and 373 tenths, the texts read 56.00 and 37.30.
TEST_F(OpenFileWindow, NaturalSizePrimesTheSliders) {
    BuildCatalogue({});
    // At 96 pixels to the inch of 2540 HiMetric, 600 x 2540 / 96 is 15875 and 400 x 2540 / 96 is
    // 10583 after rounding.
    w.OpenFile(writeImage(QStringLiteral("p.bmp"), {600, 400}, "BMP"));
    EXPECT_EQ(w.sclPicW()->value(), 560);
    EXPECT_EQ(w.sclPicH()->value(), 373);
    EXPECT_EQ(text(w.txtPicW()), QStringLiteral("56.00"));
    // The text follows the slider's whole tenths: 37.31 mm becomes 373 tenths and so reads 37.30,
    // not 37.31.
    EXPECT_EQ(text(w.txtPicH()), QStringLiteral("37.30"));
    // The ratio comes from the sizes before they are rounded to tenths: about 1.50005, where 560 /
    // 373 would give 1.5013. Each size is brought to single precision before the division, which
    // an exact comparison depends on.
    EXPECT_EQ(layout.model().pictureRatio(),
              ToSingle(15875 / 283.63636) / ToSingle(10583 / 283.63636));
    EXPECT_FALSE(w.imgPicture()->isHidden());
}

TEST_F(OpenFileWindow, PictureWiderThanTheWidthMaximumGetsTheMaximum) {
    BuildCatalogue({});
    w.OpenFile(writeImage(QStringLiteral("wide.bmp"), {3000, 100}, "BMP"));
    // 3000 pixels are 79375 HiMetric or 279.85 mm of preview paper, about 2798 tenths, well over
    // the 2100 that the A4 width of 210 mm allows.
    EXPECT_EQ(w.sclPicW()->maximum(), 2100);
    EXPECT_EQ(w.sclPicW()->value(), 2100);
    // The height keeps its own natural size and is not reduced in step with the cut width.
    EXPECT_EQ(w.sclPicH()->value(), 93); // 2646 HiMetric: 9.33 mm
    EXPECT_EQ(text(w.txtPicW()), QStringLiteral("210.00"));
}

// After a load and after a paper change the preview shows the picture where the print puts
// it: the image's rectangle is the rectangle of the four texts the print command reads.
struct WherePrintedCase {
    const char* name;
    // Both are 0 or 1. Center comes first in each row of the cases, although the test sets
    // KeepRatio first.
    std::int16_t center, keepRatio;
    bool paperChange;   // a new paper after the load
    // The picture is another file of the same pixel size, so the load asks for the natural size
    // that the last one had.
    bool sameSizeAgain; // the same picture loaded once more
};

void PrintTo(const WherePrintedCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewWherePrinted : public OpenFileWindow,
                            public ::testing::WithParamInterface<WherePrintedCase> {
  protected:
    // The texts hold two decimals; the image the unrounded value they were written from.
    void ExpectImageAtTheTexts(const char* when) {
        // Rounding to two decimals moves a value by 0.005 at most: 12.344 reads 12.34, which is
        // 0.004 away. The extra 0.0001 leaves room for floating-point error at the edge.
        const double half = 0.005 + 1e-4;
        EXPECT_NEAR(w.imgPicture()->mmLeft(), ReadMillimetres(text(w.txtPicX())), half) << when;
        EXPECT_NEAR(w.imgPicture()->mmTop(), ReadMillimetres(text(w.txtPicY())), half) << when;
        EXPECT_NEAR(w.imgPicture()->mmWidth(), ReadMillimetres(text(w.txtPicW())), half) << when;
        EXPECT_NEAR(w.imgPicture()->mmHeight(), ReadMillimetres(text(w.txtPicH())), half) << when;
    }
};

TEST_P(PreviewWherePrinted, ImageStandsAtTheRectangleThatIsPrinted) {
    const WherePrintedCase& c = GetParam();
    BuildCatalogue({});
    const QString picture = writeImage(QStringLiteral("p.bmp"), {600, 400}, "BMP");
    w.OpenFile(picture);
    // The margins as the user typed them, 20 and 30 mm.
    for (const auto& [box, typed] : {std::pair{w.txtPicX(), "20"}, std::pair{w.txtPicY(), "30"}}) {
        // The text is set and then confirmed with Return, as a user would, so that the window
        // takes the value in.
        box->setText(QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
    }
    SetSwitch(LayoutModel::Switch::KeepRatio, c.keepRatio);
    SetSwitch(LayoutModel::Switch::Center, c.center);
    // Checked here too, so that a mismatch further down can be put down to the step just before
    // it.
    ExpectImageAtTheTexts("before the load");

    // The first picture was wider than high and this one is higher than wide, so width, height and
    // ratio all change with the load.
    w.OpenFile(writeImage(QStringLiteral("q.bmp"), {300, 500}, "BMP"));
    ExpectImageAtTheTexts("after the load");
    if (c.paperChange) {
        // A4 turned on its side: the width grows and the height shrinks, so a position or limit
        // kept from the old paper would show.
        SetPaper(297, 210);
        ExpectImageAtTheTexts("after the paper change");
    }
    if (c.sameSizeAgain) {
        w.OpenFile(writeImage(QStringLiteral("r.bmp"), {300, 500}, "BMP"));
        ExpectImageAtTheTexts("after the same size again");
        // The next change of a size is laid out like any other.
        w.txtPicW()->setText(QStringLiteral("50"));
        QTest::keyClick(w.txtPicW(), Qt::Key_Return);
        EXPECT_EQ(text(w.txtPicW()), QStringLiteral("50.00"));
        ExpectImageAtTheTexts("after the width change");
    }
    EXPECT_TRUE(shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layout, PreviewWherePrinted,
    ::testing::Values(WherePrintedCase{"NotCentred", 0, 0, false, false},
                      WherePrintedCase{"NotCentredKeepRatio", 0, 1, false, false},
                      WherePrintedCase{"Centred", 1, 0, false, false},
                      WherePrintedCase{"CentredKeepRatio", 1, 1, false, false},
                      WherePrintedCase{"NotCentredThenPaper", 0, 0, true, false},
                      WherePrintedCase{"NotCentredKeepRatioThenPaper", 0, 1, true, false},
                      WherePrintedCase{"NotCentredSameSizeAgain", 0, 0, false, true},
                      WherePrintedCase{"CentredSameSizeAgain", 1, 0, false, true}),
    CaseName());

TEST_F(OpenFileWindow, CentredPictureSitsInTheMiddleOfThePaper) {
    BuildCatalogue({});
    SetSwitch(LayoutModel::Switch::Center, 1);
    w.OpenFile(writeImage(QStringLiteral("p.bmp"), {600, 400}, "BMP"));
    // (210 - 56.00) / 2 is 77.00 across, and (297 - 37.30) / 2 is 129.85 down. The sizes used are
    // those rounded to tenths; the unrounded 37.31 would give about 129.84.
    EXPECT_EQ(text(w.txtPicX()), QStringLiteral("77.00"));
    EXPECT_EQ(text(w.txtPicY()), QStringLiteral("129.85"));
    EXPECT_FLOAT_EQ(w.imgPicture()->mmLeft(), 77.0f);
}

// A plug-in that crashes, exits, hangs or runs out of memory while it decodes, in the plug-in
// host: the error report of OpenFile, an entry in the debug log that names the plug-in, and
// the next picture loads.
struct FailingDecodeCase {
    const char* name;
    // Names the scripted plug-in whose decode goes wrong in this case.
    const char* variant;
    std::chrono::milliseconds limit; // the host's time; only the endless loop needs it
};

class FailingPluginDecode : public OpenFileWindow,
                            public ::testing::WithParamInterface<FailingDecodeCase> {};

TEST_P(FailingPluginDecode, IsTheOpenFileReportAndTheNextPictureLoads) {
    PluginHostLimits limits;
    limits.picture = GetParam().limit;
    // 256 shifted by 20 bits is 268435456 bytes, or 256 MiB. The ceiling makes the endless
    // allocation fail inside the host before it can use up the machine's memory.
    limits.addressSpace = std::uint64_t{256} << 20;
    folder.services().pluginHostLimits = limits;
    // Switched on before the load, since the entry checked below is written while the load fails.
    w.debugLog().DebugMode = 1;
    BuildCatalogue({{QString::fromUtf8(GetParam().variant), QStringLiteral("bad.spi")},
                    {QStringLiteral("described_dsc"), QStringLiteral("good.spi")}});

    w.OpenFile(writePicture(QStringLiteral("p.pic"), "any bytes"));
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("場所        : OpenFile()")))
        << shown()[0].text.toStdString();
    // The number is the same for a crash, an exit, a loop and an exhausted memory; the plug-in's
    // name is looked for in the log.
    EXPECT_TRUE(shown()[0].text.contains(QStringLiteral("エラー番号 : 91")))
        << shown()[0].text.toStdString();
    EXPECT_FALSE(w.imgPicture()->hasPicture());
    QFile log(w.debugLog().path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds system text, so it is decoded before the Japanese wording is compared. The
    // entry is matched up to the comma, which lets one text serve the four kinds of fault.
    EXPECT_TRUE(FromSystemText(log.readAll())
                    .contains(QStringLiteral("プラグイン bad.spi の GetPicture() は、")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the wait cursor is gone";

    // A second plug-in reads this file, which shows that the fault before it did not stop later
    // decodes. The count of one below means that no further report came.
    w.OpenFile(writePicture(QStringLiteral("q.dsc"), RedDescription));
    EXPECT_EQ(shown().size(), 1u);
    EXPECT_TRUE(w.imgPicture()->hasPicture());
}

using namespace std::chrono_literals;
// The loop never ends by itself, so its case lasts as long as its limit, hence 1.5 seconds. For
// the others 60 seconds is a ceiling they are not meant to reach.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailingPluginDecode,
    ::testing::Values(FailingDecodeCase{"Segfault", "segfault_in_picture", 60s},
                      FailingDecodeCase{"Exit3", "exit_in_picture", 60s},
                      FailingDecodeCase{"EndlessLoop", "loop_in_picture", 1500ms},
                      FailingDecodeCase{"EndlessAllocation", "alloc_in_picture", 60s}),
    CaseName());

} // namespace
