// quorrel-print's --dry-run against the window: for the same picture, paper and switches, the
// rectangle it reports equals what the real window's text boxes show once a user has opened
// the picture, clicked the switches and typed the values.
#include "cli/command_line_dialogs.h"
#include "layout/layout_math.h"
#include "layout/layout_text.h"
#include "print_program.h"
#include "printing/printer_device_context.h"
#include "printing/qt_spooler.h"
#include "support/case_name.h"
#include "support/private_cupsd.h"
#include "support/program_folder.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace quorrel::test {
namespace {

// One case for both sides: Options turns it into a command line, UseWindow into clicks and typed
// text. A new field has to be handled in both, or the two sides answer different questions.
struct Row {
    const char* name;
    const char* picture; // file name: its extension picks the decoder
    QSize pixels;
    const char* paper; // a paper of the built-in PDF printer
    bool landscape;
    bool keepRatio, fill, centre;
    // An empty value is neither passed as an option nor typed, which leaves the position or size
    // to the program and the window.
    std::optional<double> left, top, width, height;
};

void PrintTo(const Row& r, std::ostream* os) {
    *os << r.name;
}

// Ten significant digits hide the binary remainder of a value such as 100.1, and 'g' adds no
// trailing zeros: 120 gives "120".
QString Number(double mm) {
    return QString::number(mm, 'g', 10);
}

// The command line for a row.
QStringList Options(const Row& r) {
    QStringList o{QStringLiteral("--printer"), QtSpooler::PdfPrinterName(),
                  QStringLiteral("--paper"), QString::fromLatin1(r.paper)};
    if (r.landscape)
        o << QStringLiteral("--landscape");
    if (r.keepRatio)
        o << QStringLiteral("--keep-ratio");
    if (r.fill)
        o << QStringLiteral("--fill");
    if (r.centre)
        o << QStringLiteral("--center");
    // The test is for presence, not for a value other than zero, so a row with left 0 would still
    // pass "--left 0".
    const std::pair<const char*, std::optional<double>> values[] = {
        {"--left", r.left}, {"--top", r.top}, {"--width", r.width}, {"--height", r.height}};
    for (const auto& [option, value] : values)
        if (value)
            o << QString::fromLatin1(option) << Number(*value);
    return o;
}

class SameAsTheWindow : public ::testing::TestWithParam<Row> {
  protected:
    // The window runs inside the test process, so this process needs the address too; PrintProgram
    // sets it only for its children.
    void SetUp() override { PrivateCupsd::UseNoServer(); }

    // What the user does in the window: the paper in the printer-settings dialog, the picture,
    // the switches in the order they are offered, then each value typed and committed.
    void UseWindow(const Row& r, const QString& picture) {
        // Goes to the window's folder, which is separate from the one the command-line program
        // runs in. Both name the built-in PDF printer and a folder of bundled plug-ins, so that
        // they work from the same paper and decoders.
        folder.writeSettings("PrinterName=Quorrel PDF\r\nPluginPlace=1\r\nPluginPath=" +
                             QByteArray(QUORREL_BIN_DIR "/plugins"));
        // The window's own folder: the bridge and the plug-in host beside it.
        for (const QString& name :
             {QStringLiteral("Rendlet.so"), QStringLiteral("quorrel-plugin-host")})
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORREL_BIN_DIR "/") + name, folder.file(name)));
        Services& s = folder.services();
        // The spooler comes first, because the device contexts and the dialogs are both built from
        // a reference to it.
        s.spooler = std::make_unique<QtSpooler>();
        s.deviceContexts = std::make_unique<PrinterDeviceContexts>(*s.spooler);
        auto dialogs = std::make_unique<cli::CommandLineDialogs>(*s.spooler);
        // Ownership moves to the services below; this plain pointer stays valid while they keep
        // the dialogs, and is the way to set the user's choice later.
        cli::CommandLineDialogs* dialog = dialogs.get();
        s.printerDialogs = std::move(dialogs);
        // An empty function keeps the test silent.
        s.beep = [] {};
        FrmMain& w = folder.window();
        ASSERT_TRUE(w.Form_Load({}));
        // The window is shown before the simulated input, since a hidden text box cannot take the
        // focus.
        w.show();

        // A printer that cannot be described yields an empty list, which the assertion after it
        // reports.
        const std::vector<QPageSize> sizes =
            s.spooler->Describe(QtSpooler::PdfPrinterName()).value_or(QueueDescription{}).pageSizes;
        ASSERT_FALSE(sizes.empty());
        for (const QPageSize& size : sizes)
            if (size.key() == QString::fromLatin1(r.paper) ||
                size.name().startsWith(QString::fromLatin1(r.paper)))
                dialog->choice.pageSize = size;
        // The choice has to be complete before PrinterProperty is called, as it stands for what
        // the user picks in that dialog.
        dialog->choice.device = QtSpooler::PdfPrinterName();
        // 2 is landscape and 1 portrait, as in the Windows DEVMODE structure.
        dialog->choice.orientation = r.landscape ? 2 : 1;
        ASSERT_TRUE(w.PrinterProperty(PD_PRINTSETUP | PD_USEDEVMODECOPIESANDCOLLATE |
                                      PD_DISABLEPRINTTOFILE));
        // The picture is opened once the paper is set, so its first placement is already worked
        // out for the sheet of this row.
        w.OpenFile(picture);

        // A click toggles, so only wanted switches are clicked, which relies on all three being
        // off at the start. The point near the left edge hits the box itself; the middle of a wide
        // widget can lie beyond its label, where a click does nothing.
        for (const auto& [box, on] :
             {std::pair{w.chkKeepRatio(), r.keepRatio}, std::pair{w.chkMaxPrint(), r.fill},
              std::pair{w.chkCenter(), r.centre}})
            if (on)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));

        // Values follow the switches because keep ratio and fill change the ranges the boxes
        // accept. Position comes before size, in the order of the rows.
        for (const auto& [text, value] :
             {std::pair{w.txtPicX(), r.left}, std::pair{w.txtPicY(), r.top},
              std::pair{w.txtPicW(), r.width}, std::pair{w.txtPicH(), r.height}})
            if (value)
                Type(text, FormatFixed(*value));
        // With fill and no size given the program spans the paper by itself, while in the window
        // the user has to type that size. If the width's largest value equals that of X, the width
        // ends at the paper's edge and is the side to type; otherwise it is the height. A 600 x
        // 400 picture on upright A4 may grow to 297 x 1.5 = 445.50 mm in width, beyond the 210.00
        // mm of X, so the height is typed.
        if (r.fill && !r.width && !r.height) {
            // The size that spans the paper, typed at its largest value.
            const bool byWidth = w.sclPicW()->maximum() == w.sclPicX()->maximum();
            // The sliders count tenths of a millimetre, so a maximum of 2970 is typed as 297 mm in
            // the box's own format.
            QScrollBar* slider = byWidth ? w.sclPicW() : w.sclPicH();
            Type(byWidth ? w.txtPicW() : w.txtPicH(), FormatFixed(TenthsToMm(slider->maximum())));
        }
    }

    // Selecting everything first makes the typed keys replace the old text instead of adding to
    // it. Return then commits the value, so the other boxes can follow before the next one is
    // typed.
    static void Type(QLineEdit* text, const QString& value) {
        text->setFocus();
        text->selectAll();
        QTest::keyClicks(text, value);
        QTest::keyClick(text, Qt::Key_Return);
    }

    // Two installations side by side: this one for the process, the next for the window. Only the
    // picture, written into this one, is shared by both.
    PrintProgram program;
    ProgramFolder folder{Printing::SetByTest};
};

// The dry run goes first and must succeed, as its report is what the window's texts are held
// against.
TEST_P(SameAsTheWindow, DryRunReportsTheWindowsTexts) {
    const Row& r = GetParam();
    program.useBundledPlugins();
    const QString picture = program.writePicture(QString::fromLatin1(r.picture), r.pixels);
    const PrintProgram::Result dry =
        program.Run(Options(r) + QStringList{QStringLiteral("--dry-run"), picture});
    ASSERT_EQ(dry.status, 0) << dry.err;

    UseWindow(r, picture);
    FrmMain& w = folder.window();
    // A message box would mean that the window objected to a step. The text after << is evaluated
    // only on failure, when the list has a first entry.
    ASSERT_TRUE(folder.messages().shown.empty()) << folder.messages().shown.front().text;
    // Compared as text, so rounding and the number of decimals have to agree as well as the value.
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("X")), w.txtPicX()->text());
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("Y")), w.txtPicY()->text());
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("W")), w.txtPicW()->text());
    EXPECT_EQ(ReportValue(dry.out, QStringLiteral("H")), w.txtPicH()->text());
}

// Pictures: 600 x 400 pixels is 55.97 x 37.31 mm (ratio 1.5); 400 x 600 is tall; 3000 x 2000
// is larger than the paper.
INSTANTIATE_TEST_SUITE_P(
    Cli, SameAsTheWindow,
    ::testing::Values(
        Row{"NaturalSize", "p.bmp", {600, 400}, "A4", false, false, false, false, {}, {}, {}, {}},
        Row{"KeepRatioWidth",
            "p.bmp",
            {600, 400},
            "A4",
            false,
            true,
            false,
            false,
            {},
            {},
            100,
            {}},
        Row{"KeepRatioHeightLandscape",
            "p.bmp",
            {600, 400},
            "A4",
            true,
            true,
            false,
            false,
            {},
            {},
            {},
            150},
        Row{"CentreLandscape",
            "p.bmp",
            {600, 400},
            "A4",
            true,
            false,
            false,
            true,
            {},
            {},
            120,
            80},
        Row{"KeepRatioCentrePortrait",
            "p.bmp",
            {600, 400},
            "A4",
            false,
            true,
            false,
            true,
            {},
            {},
            100.1,
            {}},
        Row{"FillCentrePortrait",
            "p.bmp",
            {600, 400},
            "A4",
            false,
            true,
            true,
            true,
            {},
            {},
            {},
            {}},
        Row{"FillCentreLandscapeTall",
            "p.bmp",
            {400, 600},
            "A4",
            true,
            true,
            true,
            true,
            {},
            {},
            {},
            {}},
        Row{"FillWidthPortrait",
            "p.bmp",
            {600, 400},
            "A4",
            false,
            true,
            true,
            false,
            {},
            {},
            300,
            {}},
        Row{"MarginsKeepRatioPaperL",
            "p.bmp",
            {600, 400},
            "L",
            false,
            true,
            false,
            false,
            10,
            20.5,
            50,
            {}},
        Row{"LargePictureKeepRatioCentreL",
            "p.bmp",
            {3000, 2000},
            "L",
            false,
            true,
            false,
            true,
            {},
            {},
            {},
            {}},
        Row{"LargePictureLandscapeL",
            "p.bmp",
            {3000, 2000},
            "L",
            true,
            false,
            false,
            false,
            {},
            {},
            {},
            {}},
        Row{"PngThroughPlugInCentre",
            "p.png",
            {600, 400},
            "A4",
            false,
            true,
            false,
            true,
            {},
            {},
            80,
            {}}),
    CaseName());

} // namespace
} // namespace quorrel::test
