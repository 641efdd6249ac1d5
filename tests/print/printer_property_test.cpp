// The printer-settings command with scripted printer dialogs on the private scheduler's
// queues: another paper or orientation, another printer, cancel, a user-defined size and the
// failures of the switch.
#include "app/frm_main.h"
#include "common/error_numbers.h"
#include "layout/paper_view.h"
#include "layout/picture_image.h"
#include "layout/window_layout.h"
#include "platform/printing/dev_mode.h"
#include "platform/printing/dev_names.h"
#include "platform/system/error.h"
#include "platform/system/text_codec.h"
#include "platform/system/units.h"
#include "print/printer_state.h"
#include "print_fixture.h"
#include "support/case_name.h"
#include "support/scoped_environment.h"
#include "support/test_pictures.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace quorrel::test {
namespace {

// Finds a page size of a queue by key or by display name, the first match winning. An unknown
// printer yields an empty description, so it ends in the same failure as an unknown size.
// ADD_FAILURE does not stop the test: the caller goes on with an invalid QPageSize, and later
// expectations may fail as a consequence.
QPageSize SizeOf(const QString& printer, const QString& key) {
    QtSpooler spooler;
    const std::optional<QueueDescription> queue = spooler.Describe(printer);
    // The loop runs over a data member of the temporary that value_or returns, which keeps that
    // temporary alive until the loop ends. Reading the list through a function that returns a
    // reference would not extend its life.
    for (const QPageSize& size : queue.value_or(QueueDescription{}).pageSizes)
        if (size.key() == key || size.name() == key)
            return size;
    ADD_FAILURE() << "no size " << key.toStdString();
    return {};
}

// Builds the dialog answer from a size the queue really offers, so each test names its paper only
// by key. Fields not set here, such as copies, keep the defaults of DialogChoice.
DialogChoice Choice(const QString& printer, const QString& key,
                    std::int16_t orientation = DMORIENT_PORTRAIT) {
    DialogChoice c;
    c.device = printer;
    c.pageSize = SizeOf(printer, key);
    c.orientation = orientation;
    return c;
}

// Each test starts with SheetA selected and the program in debug mode, and then scripts the next
// dialog through m_dialogs before it runs the command.
class PrinterPropertyTest : public CupsTest {
  protected:
    // The order matters: the base fixture comes first, then the settings file that names SheetA,
    // then the start-up that reads it. A failed ASSERT here keeps the test body from running, so
    // no test works on a half-started window.
    void SetUp() override {
        CupsTest::SetUp();
        MakeProgram("PrinterName=SheetA");
        ASSERT_TRUE(window().Form_Load({QStringLiteral("/d")}));
        ASSERT_EQ(window().printer().MyPrinter.DeviceName, SheetA);
    }
    // Returns a reference to the live record, which changes with the command. A value to compare
    // with afterwards has to be copied first, as the tests do with hDC and with the whole record.
    const PrinterRecord& my() { return window().printer().MyPrinter; }
    QString label() { return window().lblPaperSize()->text(); }
};

// Width and height are whole millimetres after the orientation is applied, and less than the
// nominal sheet: SheetA's A4 is 197 x 272 upright, so the landscape row expects 272 x 197.
struct PaperCase {
    const char* key;
    std::int16_t orientation;
    std::int16_t paperSize;
    std::int16_t width;
    std::int16_t height;
    const char* caption;
};

class SamePrinterTest : public PrinterPropertyTest,
                        public ::testing::WithParamInterface<PaperCase> {};

TEST_P(SamePrinterTest, AnotherPaperOrOrientationKeepsTheDeviceContext) {
    const PaperCase& c = GetParam();
    // Handle and record size are taken before the command. Staying on the same printer must leave
    // both alone, while a change of printer gives a new handle.
    const std::intptr_t dc = my().hDC;
    const int recordSize = window().printer().bytDevMode.size();
    m_dialogs->Choose(Choice(SheetA, QString::fromLatin1(c.key), c.orientation));

    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));

    EXPECT_EQ(my().hDC, dc);
    EXPECT_EQ(window().printer().bytDevMode.size(), recordSize);
    EXPECT_EQ(my().PaperSize, c.paperSize);
    EXPECT_EQ(my().Orientation, c.orientation);
    EXPECT_EQ(my().PaperWidth, c.width);
    EXPECT_EQ(my().PaperHeight, c.height);
    EXPECT_EQ(label(), QString::fromUtf8(c.caption));
    // The preview shows the paper at half its size. Dividing by 2.0 keeps the half millimetre: 135
    // gives 67.5 mm, where integer division would give 67.
    EXPECT_EQ(window().picPaper()->width(), qRound(ScreenMmToPixelsX(c.width / 2.0)));
    EXPECT_EQ(window().picPaper()->height(), qRound(ScreenMmToPixelsY(c.height / 2.0)));
    // The sliders count tenths of a millimetre, so a 135 mm wide sheet gives a maximum of 1350.
    EXPECT_EQ(window().sclPicX()->maximum(), c.width * 10);
    EXPECT_EQ(window().sclPicY()->maximum(), c.height * 10);
    EXPECT_EQ(window().sclPicW()->maximum(), c.width * 10);
    EXPECT_EQ(window().sclPicH()->maximum(), c.height * 10);
    // The postcard row has an undefined-size caption and yet must not beep; the beep belongs to
    // user-defined sizes, such as the one with code 256 further down.
    EXPECT_EQ(m_beeps, 0);
    EXPECT_TRUE(folder().messages().shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Papers, SamePrinterTest,
    ::testing::Values(
        PaperCase{"A5", DMORIENT_PORTRAIT, 11, 135, 185, "用紙サイズ:A5 縦 (135x185)"},
        PaperCase{"A4", DMORIENT_LANDSCAPE, 9, 272, 197, "用紙サイズ:A4 横 (272x197)"},
        PaperCase{"Letter", DMORIENT_LANDSCAPE, 1, 254, 203, "用紙サイズ:レター 横 (254x203)"},
        // SheetA's driver gives its postcard as 283 x
        // 420 points: 99.84 x 148.17 mm.
        PaperCase{"Postcard", DMORIENT_PORTRAIT, 43, 93, 142,
                  "用紙サイズ:未定義サイズ 縦 (93x142)"}),
    [](const auto& row) {
        // The string becomes part of the test's name, which must be unique and may hold only
        // letters, digits and underscores. With the orientation in it, one paper can be listed
        // both upright and sideways.
        return row.param.key + std::string(OrientationName(row.param.orientation));
    });

// The built-in PDF printer gives postcards and L the codes that Japanese printer drivers use,
// so the paper preview names them, and no user-defined size is reported.
struct DriverPaperCase {
    const char* sizeName; // key or name of the PDF printer's page size
    std::int16_t paperSize;
    const char* caption;
};

class PdfPrinterPaperTest : public PrinterPropertyTest,
                            public ::testing::WithParamInterface<DriverPaperCase> {};

// SetUp has selected SheetA, so this also goes through a change of printer. "L判" relies on SizeOf
// accepting a display name as well as a key.
TEST_P(PdfPrinterPaperTest, HasTheDriversOwnPaperCode) {
    const DriverPaperCase& c = GetParam();
    m_dialogs->Choose(Choice(QtSpooler::PdfPrinterName(), QString::fromUtf8(c.sizeName)));

    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));

    EXPECT_EQ(my().DeviceName, QtSpooler::PdfPrinterName());
    EXPECT_EQ(my().PaperSize, c.paperSize);
    EXPECT_EQ(label(), QString::fromUtf8(c.caption));
    EXPECT_EQ(m_beeps, 0);
    EXPECT_TRUE(folder().messages().shown.empty());
}

// "L判" cannot serve as a test name, so the name is derived from the paper code. Each code other
// than 263 becomes "L", so a third row needs a branch of its own, or two tests would share a name.
INSTANTIATE_TEST_SUITE_P(
    Papers, PdfPrinterPaperTest,
    ::testing::Values(DriverPaperCase{"Postcard", 263, "用紙サイズ:はがき 縦 (100x148)"},
                      DriverPaperCase{"L判", 281, "用紙サイズ:L判 縦 (89x127)"}),
    [](const auto& row) { return std::string(row.param.paperSize == 263 ? "Postcard" : "L"); });

// With a picture on the paper, the layout is re-applied to the new paper: the centred picture
// moves to the middle of the new sheet.
TEST_F(PrinterPropertyTest, ALoadedPictureIsLaidOutOnTheNewPaper) {
    FrmMain& w = window();
    w.imgPicture()->setPicture(QImage(400, 300, QImage::Format_RGB32));
    w.layout().model().PictureLoaded(100, 75);
    // Slider values are tenths of a millimetre: 1000 and 750 set the picture to 100 x 75 mm, the
    // size given to PictureLoaded and the same 4:3 shape as the 400 x 300 image.
    w.sclPicW()->setValue(1000);
    w.sclPicH()->setValue(750);
    w.chkCenter()->setChecked(true);
    ASSERT_EQ(w.txtPicX()->text(), QStringLiteral("48.50")); // (197 - 100) / 2
    m_dialogs->Choose(Choice(SheetA, QStringLiteral("A5")));

    EXPECT_TRUE(w.PrinterProperty(PrinterSetupDialogFlags));

    EXPECT_EQ(w.txtPicX()->text(), QStringLiteral("17.50")); // (135 - 100) / 2
    EXPECT_EQ(w.txtPicY()->text(), QStringLiteral("55.00")); // (185 - 75) / 2
    // Checks the picture itself, since the text boxes could show the new position without the
    // picture having moved.
    EXPECT_FLOAT_EQ(w.imgPicture()->mmLeft(), 17.5f);
}

// The PDF printer's file is proposed from the picture's name, in the documents folder when
// there is one, else in the home folder; no folder is made for it.
struct ProposedFolderCase {
    const char* name;
    const char* userDirs;   // XDG_DOCUMENTS_DIR in user-dirs.dirs; null: no such file
    const char* existing;   // the folder made before, under the home folder; null: none
    const char* proposedIn; // where the file is proposed, under the home folder ("": the home)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it, failures would print the raw bytes of the pointers.
void PrintTo(const ProposedFolderCase& c, std::ostream* os) {
    *os << c.name;
}

class ProposedPdfFile : public PrinterPropertyTest,
                        public ::testing::WithParamInterface<ProposedFolderCase> {};

TEST_P(ProposedPdfFile, IsNamedAfterThePictureInAFolderThatExists) {
    const ProposedFolderCase& c = GetParam();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString config = home.filePath(QStringLiteral(".config"));
    ASSERT_TRUE(QDir().mkpath(config));
    if (c.userDirs) {
        QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
        // For "文書" this writes XDG_DOCUMENTS_DIR="$HOME/文書". The $HOME is left as text for the
        // reader of the file to expand, which is why HOME is set below.
        dirs.write(QByteArray("XDG_DOCUMENTS_DIR=\"$HOME/") + c.userDirs + "\"\n");
    }
    if (c.existing) {
        ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromUtf8(c.existing)));
    }
    // Both variables must be in place before the first dialog opens. With an inherited
    // XDG_CONFIG_HOME, the lookup could read a user-dirs.dirs other than the one written above.
    ScopedEnvironment homeVariable("HOME", QFile::encodeName(home.path()));
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", QFile::encodeName(config));
    // Taken after the setup has made its own folders, so a later difference comes from the
    // command. Hidden entries such as .config are not listed.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Both dialogs are cancelled, so the return values are of no interest; the test looks at the
    // file name each dialog was offered. The first opens without a picture, the second with one.
    m_dialogs->Cancel();
    window().PrinterProperty(PrinterSetupDialogFlags);
    window().OpenFile(
        WritePicture(folder().file(QStringLiteral("holiday.photo.bmp")), QSize(40, 30)));
    ASSERT_TRUE(window().imgPicture()->hasPicture());
    window().PrinterProperty(PrinterSetupDialogFlags);

    const QString proposed =
        *c.proposedIn ? home.filePath(QString::fromUtf8(c.proposedIn)) : home.path();
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(m_dialogs->shown.size(), 2u);
    EXPECT_EQ(m_dialogs->shown[0].defaultOutputFile, proposed + QStringLiteral("/Lunavell.pdf"));
    // Only the last suffix is replaced: "holiday.photo.bmp" becomes "holiday.photo.pdf", not
    // "holiday.pdf".
    EXPECT_EQ(m_dialogs->shown[1].defaultOutputFile,
              proposed + QStringLiteral("/holiday.photo.pdf"));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// In NamedFolderMissing the configuration names "文書" but only "Documents" exists. The configured
// name decides, so the proposal goes to the home folder and not to "Documents".
INSTANTIATE_TEST_SUITE_P(
    Folders, ProposedPdfFile,
    ::testing::Values(ProposedFolderCase{"Documents", nullptr, "Documents", "Documents"},
                      ProposedFolderCase{"NoDocumentsFolder", nullptr, nullptr, ""},
                      ProposedFolderCase{"NamedDocumentsFolder", "文書", "文書", "文書"},
                      ProposedFolderCase{"NamedFolderMissing", "文書", "Documents", ""}),
    CaseName());

TEST_F(PrinterPropertyTest, TheDialogGetsTheCurrentBlocks) {
    m_dialogs->Cancel();
    // Goes through the button, so the flags checked below are those the button's own handler
    // passes.
    window().cmdPrinterProperty()->click();
    ASSERT_EQ(m_dialogs->shown.size(), 1u);
    const PrintDialogRecord& shown = m_dialogs->shown[0];
    EXPECT_EQ(shown.flags, PrinterSetupDialogFlags);
    // Comparing with the record as it is after the dialog is valid only because a cancel leaves it
    // unchanged.
    EXPECT_EQ(shown.devMode, window().printer().bytDevMode);
    EXPECT_EQ(shown.devNames.size(), 264);
    EXPECT_EQ(ReadDevNames(shown.devNames).device, SheetA);
}

TEST_F(PrinterPropertyTest, AnotherPrinterReplacesHandleNamesAndRecord) {
    const std::intptr_t first = my().hDC;
    m_dialogs->Choose(Choice(SheetB, QStringLiteral("Legal")));
    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_NE(my().hDC, first);
    EXPECT_EQ(my().DeviceName, SheetB);
    // After a switch, driver and port are those of the chosen printer. At start-up they come from
    // the default printer, even when another one is selected.
    EXPECT_EQ(my().DriverName, QStringLiteral("Test Sheet Printer B"));
    EXPECT_EQ(my().Port, QStringLiteral("file://") + cupsd().OutputFile(SheetB));
    EXPECT_EQ(DevModeDeviceName(window().printer().bytDevMode), SheetB);
    EXPECT_EQ(label(), QStringLiteral("用紙サイズ:リーガル 縦 (203x330)"));
    EXPECT_EQ(m_contexts->count(), 1u); // the old context was released

    const std::intptr_t second = my().hDC;
    m_dialogs->Choose(Choice(QtSpooler::PdfPrinterName(), QStringLiteral("A4")));
    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_NE(my().hDC, second);
    EXPECT_EQ(my().DeviceName, QtSpooler::PdfPrinterName());
    EXPECT_EQ(window().printer().bytDevMode.size(),
              RecordSizeOf(*folder().services().spooler, QtSpooler::PdfPrinterName()));
    // SheetB's record has 204 bytes and the PDF printer's 124 + 80 + 1024 = 1228, so this shows
    // that the buffer took the new printer's size.
    EXPECT_NE(window().printer().bytDevMode.size(), 204);
    EXPECT_EQ(label(), QStringLiteral("用紙サイズ:A4 縦 (210x297)"));
    // The settings file is written on exit, so it can be read only after this call.
    window().cmdExit_Click();
    EXPECT_TRUE(folder()
                    .read(QStringLiteral("Quorrel.ini"))
                    .endsWith("PrinterName=" + QtSpooler::PdfPrinterName().toUtf8() + "\r\n"));
}

TEST_F(PrinterPropertyTest, CancelChangesNothingAndIsLoggedInDebugMode) {
    // A copy, not a reference: a reference would follow the live record and the comparisons below
    // would always hold.
    const PrinterRecord before = my();
    const QByteArray record = window().printer().bytDevMode;
    const QString caption = label();
    const QSize paper = window().picPaper()->size();
    m_dialogs->Cancel();

    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));

    EXPECT_EQ(my().hDC, before.hDC);
    EXPECT_EQ(my().DeviceName, before.DeviceName);
    EXPECT_EQ(my().PaperSize, before.PaperSize);
    EXPECT_EQ(my().PaperWidth, before.PaperWidth);
    EXPECT_EQ(window().printer().bytDevMode, record);
    EXPECT_EQ(label(), caption);
    EXPECT_EQ(window().picPaper()->size(), paper);
    EXPECT_TRUE(folder().messages().shown.empty());
    QFile log(window().debugLog().path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Compares the whole file, so the cancel must be the only entry; the start-up in debug mode
    // may not have logged anything either.
    EXPECT_EQ(FromSystemText(log.readAll()),
              QStringLiteral("PrintDialog()でキャンセルしました。\r\n\r\n"));
}

TEST_F(PrinterPropertyTest, CancelWritesNoLogOutsideDebugMode) {
    // SetUp started the program with "/d", so debug mode is switched off again here. The missing
    // file also shows that nothing was logged before this point.
    window().debugLog().DebugMode = 0;
    m_dialogs->Cancel();
    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_FALSE(QFile::exists(window().debugLog().path()));
}

TEST_F(PrinterPropertyTest, AUserDefinedSizeBeepsOnce) {
    m_dialogs->Choose(Choice(SheetA, QStringLiteral("L")));
    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_EQ(m_beeps, 1);
    EXPECT_EQ(my().PaperSize, 256);
    EXPECT_EQ(label(), QStringLiteral("用紙サイズ:ユーザー定義のサイズ 縦 (83x121)"));
}

TEST_F(PrinterPropertyTest, CopiesOfThePrintDialogGoIntoTheRecord) {
    DialogChoice c = Choice(SheetA, QStringLiteral("A4"));
    c.copies = 3;
    m_dialogs->Choose(c);
    // Calls ShowPrinter directly, because PrinterProperty turns its outcome into true or false and
    // the error number checked below would not be visible.
    EXPECT_NO_THROW(window().printer().ShowPrinter(PrintDialogFlags));
    EXPECT_EQ(my().Copies, 3);
    // The count has to reach both the decoded record and the raw block, which are separate copies
    // of the same setting.
    EXPECT_EQ(DevModeInt16(window().printer().bytDevMode, DevModeOffset::Copies), 3);

    m_dialogs->Cancel();
    try {
        window().printer().ShowPrinter(PrintDialogFlags);
        // Reached only when no exception came. ADD_FAILURE records the failure without leaving the
        // test.
        ADD_FAILURE() << "a cancelled dialog must end with the cancel error";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), ErrorNumber::Cancelled);
    }
}

// The context on the new printer cannot be made: the old one is gone, the record already
// belongs to the new printer, names and paper still describe the old one.
TEST_F(PrinterPropertyTest, AFailedDeviceContextOnTheNewPrinterIsReported) {
    const QString caption = label();
    m_contexts->failCreate = true;
    m_dialogs->Choose(Choice(SheetB, QStringLiteral("Letter")));

    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    EXPECT_EQ(folder().messages().shown[0].text, QStringLiteral("プリンタの切替に失敗しました。"));
    EXPECT_EQ(folder().messages().shown[0].icon, MessageIcon::Critical);
    EXPECT_EQ(my().hDC, 0);
    EXPECT_EQ(m_contexts->count(), 0u);
    EXPECT_EQ(my().DeviceName, SheetA);
    EXPECT_EQ(DevModeDeviceName(window().printer().bytDevMode), SheetB);
    EXPECT_EQ(label(), caption);

    // Another printer brings a working context back.
    m_contexts->failCreate = false;
    // MyPrinter still names SheetA after the failure, so SheetB counts as a different printer from
    // the one it describes, although the raw record already belongs to SheetB.
    m_dialogs->Choose(Choice(SheetB, QStringLiteral("Letter")));
    EXPECT_TRUE(window().PrinterProperty(PrinterSetupDialogFlags));
    EXPECT_NE(my().hDC, 0);
}

TEST_F(PrinterPropertyTest, APrinterThatVanishedDuringTheDialogChangesNothing) {
    const QString gone = QStringLiteral("SheetC");
    ASSERT_TRUE(cupsd().AddQueue(gone, FixturePath(QStringLiteral("queue_b.ppd"))));
    const std::intptr_t dc = my().hDC;
    const QByteArray record = window().printer().bytDevMode;
    Spooler& spooler = *folder().services().spooler;
    // The record is completed while the queue still exists, and the queue is removed before the
    // dialog returns. RemoveQueue stands first in the && so that it runs whatever
    // CompleteDialogRecord returned.
    m_dialogs->answer = [&](PrintDialogRecord& r) {
        const bool chosen = CompleteDialogRecord(spooler, Choice(gone, QStringLiteral("A4")), r);
        return cupsd().RemoveQueue(gone) && chosen;
    };

    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    EXPECT_EQ(folder().messages().shown[0].text,
              QStringLiteral("切替先のプリンタ情報のバッファ確保に失敗しました。"));
    // The failure comes before the old context is given up, so handle, name and record all still
    // belong to SheetA. This differs from a failed context, where the handle is already 0.
    EXPECT_EQ(my().hDC, dc);
    EXPECT_EQ(my().DeviceName, SheetA);
    EXPECT_EQ(window().printer().bytDevMode, record);
}

// A sheet of 3277 mm does not fit the 16-bit slider maximum: the caller reports the overflow,
// the preview paper has already taken the new size, the label still names the previous paper.
TEST_F(PrinterPropertyTest, APaperBeyond3276mmIsAnOverflowReportedByTheCommand) {
    const QString caption = label();
    // Filled in by hand, because Choice accepts only sizes that the queue lists.
    DialogChoice c;
    c.device = QtSpooler::PdfPrinterName();
    c.pageSize =
        QPageSize(QSizeF(3277, 100), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    m_dialogs->Choose(c);

    EXPECT_FALSE(window().PrinterProperty(PrinterSetupDialogFlags));

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    const QString report = folder().messages().shown[0].text;
    EXPECT_TRUE(report.contains(QStringLiteral("場所        : PrinterProperty()")));
    // Error 6 is the overflow: 3277 mm is 32770 tenths, above the 16-bit limit of 32767, while
    // 3276 mm gives 32760 and still fits.
    EXPECT_TRUE(report.contains(QStringLiteral("エラー番号 : 6\r\n"))) << report.toStdString();
    EXPECT_EQ(my().PaperWidth, 3277);
    EXPECT_FLOAT_EQ(window().picPaper()->scaleWidth(), 3277.0f);
    EXPECT_EQ(label(), caption);
    // The beep for the user-defined size has already sounded when the overflow stops the command.
    EXPECT_EQ(m_beeps, 1);
}

} // namespace
} // namespace quorrel::test
