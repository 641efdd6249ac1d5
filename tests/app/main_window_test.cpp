/*
 * Checks the main window against its design: places and captions, behaviour on resizing and
 * minimising, icon, Japanese texts, and the refusal of incomplete services. Design measures are in
 * twips and go through the program's own conversion before they are compared with pixels.
 * ProgramFolder supplies both the services and a finished window; the refusal tests alter the
 * services first and then try to build a window of their own from them.
 */
#include "app/frm_main.h"
#include "app/translation.h"
#include "layout/paper_view.h"
#include "platform/system/units.h"
#include "print/printed_picture_box.h"
#include "support/case_name.h"
#include "support/program_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorSpace>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <ostream>

using namespace quorrel;
using quorrel::test::CaseName;
using quorrel::test::ProgramFolder;

namespace {
// A place in twips, turned into pixels. At 96 dots per inch a pixel is 15 twips, so Design(120,
// 240, 1695, 375) is then x 8, y 16, width 113, height 25.
QRect Design(int l, int t, int w, int h) {
    return TwipsToPixels(l, t, w, h);
}
} // namespace

TEST(MainWindow, ControlsStandAtTheirDesignPlacesWithTheirCaptions) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    EXPECT_EQ(w.windowTitle(), "Lunavell");
    EXPECT_EQ(w.size(), QSize(TwipsToPixelsX(9495), TwipsToPixelsY(7695)));
    struct Button {
        QPushButton* button;
        const char16_t* caption;
        QRect place;
    } buttons[] = {
        {w.cmdFileOpen(), u"画像の選択(&I)", Design(120, 240, 1695, 375)},
        {w.cmdPrinterProperty(), u"プリンタの設定(&S)", Design(1920, 240, 1695, 375)},
        {w.cmdPrintout(), u"印刷(&P)", Design(120, 720, 1695, 375)},
        {w.cmdOption(), u"設定(&O)", Design(1920, 720, 1695, 375)},
        {w.cmdExit(), u"終了(&X)", Design(1920, 1200, 1695, 375)},
    };
    // A widget's geometry is relative to its parent, so the places hold only together with the
    // check that the parent is fraCommand.
    for (const Button& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf16(b.caption));
        EXPECT_EQ(b.button->geometry(), b.place) << b.button->text().toStdString();
        EXPECT_EQ(b.button->parentWidget(), w.fraCommand());
    }
    EXPECT_EQ(w.chkCenter()->text(), QStringLiteral("紙の中央で印刷"));
    EXPECT_EQ(w.chkKeepRatio()->text(), QStringLiteral("比率の維持"));
    EXPECT_EQ(w.chkMaxPrint()->text(), QStringLiteral("紙いっぱいに印刷"));
    EXPECT_FALSE(w.chkMaxPrint()->isEnabled());
    EXPECT_EQ(w.chkMaxPrint()->geometry(), Design(960, 2760, 1815, 255));
    EXPECT_EQ(w.lblPaperSize()->text(), QStringLiteral("用紙サイズ:"));
    // isVisibleTo asks whether the control would show along with the window; isVisible would also
    // be false for a window that is merely not on the screen.
    EXPECT_FALSE(w.lblDebugMode()->isVisibleTo(&w));
    EXPECT_FALSE(w.picPicture()->isVisibleTo(&w));
    const QString names[] = {QStringLiteral("左余白"), QStringLiteral("上余白"),
                             QStringLiteral("幅"), QStringLiteral("高さ")};
    const QLabel* labels[] = {w.Label1(), w.Label2(), w.Label3(), w.Label4()};
    QScrollBar* sliders[] = {w.sclPicX(), w.sclPicY(), w.sclPicW(), w.sclPicH()};
    QLineEdit* texts[] = {w.txtPicX(), w.txtPicY(), w.txtPicW(), w.txtPicH()};
    const int tops[] = {3120, 3480, 3960, 4320};
    // The arrays run in step: index i picks the label, slider, text box, unit and top of one row,
    // in the order left margin, top margin, width, height.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(labels[i]->text(), names[i]);
        // Right-aligned labels end where their design box ends, next to the slider.
        EXPECT_LE(labels[i]->geometry().right(), Design(720, 0, 0, 0).left());
        EXPECT_EQ(sliders[i]->geometry(), Design(720, tops[i], 1695, 255));
        EXPECT_EQ(sliders[i]->maximum(), 10000);
        EXPECT_EQ(sliders[i]->singleStep(), 10);
        EXPECT_EQ(sliders[i]->pageStep(), 100);
        EXPECT_EQ(texts[i]->text(), "0");
        EXPECT_EQ(texts[i]->geometry(), Design(2520, tops[i], 735, 270));
        EXPECT_EQ(w.Label6()[i]->text(), "mm");
        // Only the corner is compared, so the size passed to Design does not matter.
        EXPECT_EQ(w.Label6()[i]->pos(), Design(3360, tops[i], 0, 0).topLeft());
    }
    EXPECT_EQ(w.picPaper()->parentWidget(), w.picBack());
    EXPECT_EQ(w.picPaper()->geometry(), Design(0, 0, 4989, 7115));
}

// Requested and resulting size differ only where the request is below 4050 by 420 twips.
struct ResizeCase {
    const char* name;
    int width, height;           // requested outer size, twips
    int finalWidth, finalHeight; // resulting outer size, twips
};

class ResizeRule : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeRule, PaperAreaFollowsAndColumnStaysRight) {
    const ResizeCase& c = GetParam();
    ProgramFolder folder;
    FrmMain& w = folder.window();
    w.show();
    w.moveOuterTwips(0, 0, c.width, c.height);
    // Lets the resize events be delivered; the geometry read below could otherwise be the one from
    // before the move.
    QApplication::processEvents();
    const int outerW = w.frameGeometry().width();
    const int outerH = w.frameGeometry().height();
    EXPECT_EQ(outerW, TwipsToPixelsX(c.finalWidth));
    EXPECT_EQ(outerH, TwipsToPixelsY(c.finalHeight));
    // The paper area gets what the column and the bottom strip leave. For 12000 by 9000 that is
    // 7950 by 8580 twips, or 530 by 572 pixels at 15 twips a pixel. At the smallest size, 4050 by
    // 420, both differences are zero, so the limits keep the area from turning negative.
    EXPECT_EQ(w.picBack()->geometry(),
              QRect(0, 0, outerW - TwipsToPixelsX(4050), outerH - TwipsToPixelsY(420)));
    // The column keeps its distance from the right edge: at a width of 12000 it begins at 8055
    // twips, 105 to the right of where the paper area ends.
    EXPECT_EQ(w.fraCommand()->x(), outerW - TwipsToPixelsX(3945));
    EXPECT_EQ(w.fraCommand()->y(), 0);
}

// The rows go below the limit in width alone, in height alone and in both, since each is held
// separately.
INSTANTIATE_TEST_SUITE_P(Cases, ResizeRule,
                         ::testing::Values(ResizeCase{"Larger", 12000, 9000, 12000, 9000},
                                           ResizeCase{"TooNarrow", 3000, 7000, 4050, 7000},
                                           ResizeCase{"TooLow", 9000, 300, 9000, 420},
                                           ResizeCase{"Tiny", 15, 15, 4050, 420}),
                         CaseName());

TEST(MainWindow, WearsTheProgramIconInEverySize) {
    ProgramFolder folder;
    const QIcon icon = folder.window().windowIcon();
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        // The very rendering that is installed for the desktop entry.
        const QImage installed(QStringLiteral(QUORREL_ICON_DIR "/quorrel-%1.png").arg(size));
        ASSERT_FALSE(installed.isNull()) << size;
        // Compared as a pixmap holds it: premultiplied, so edges match to the bit.
        const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
        // The ratio of 1.0 asks for exactly size by size pixels, whatever the screen's scaling.
        QImage shown = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(premultiplied);
        QImage expected = installed.convertToFormat(premultiplied);
        // A PNG file can bring a colour space that the pixmap's image lacks, and QImage compares
        // it too. Clearing it on both sides leaves only the pixels to decide.
        shown.setColorSpace(QColorSpace());
        expected.setColorSpace(QColorSpace());
        EXPECT_EQ(shown, expected) << size;
    }
}

TEST(MainWindow, NothingMovesWhileMinimised) {
    ProgramFolder folder;
    FrmMain& w = folder.window();
    w.show();
    const QRect before = w.picBack()->geometry();
    w.showMinimized();
    w.resize(w.width() + 150, w.height() + 150);
    QApplication::processEvents();
    // Not every platform reports a window as minimised; where it does not, the resize may rightly
    // move the controls, so this check is passed over.
    if (w.isMinimized()) {
        EXPECT_EQ(w.picBack()->geometry(), before);
    }
    w.showNormal();
    QApplication::processEvents();
    // Once restored, the layout must have caught up with the size the window now has.
    EXPECT_EQ(w.picBack()->width(), w.frameGeometry().width() - TwipsToPixelsX(4050));
}

TEST(Translation, QtsOwnTextsSpeakJapanese) {
    ASSERT_TRUE(InstallJapaneseTranslation(*qApp));
    // translate returns the source text when no translator knows it, so a missing entry would show
    // here as "Cancel".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

// A window given services with one member left empty refuses them and names that member, so
// that a test which forgets a service fails at once instead of reaching a real one.
namespace {
// The window is built only to see whether its constructor throws, and is gone again when the try
// block ends. If it is accepted, the sentence returned matches no expected message and makes the
// failure readable. Exceptions of another type are not caught and fail the test by themselves.
std::string RefusalOf(Services& services) {
    try {
        FrmMain w(services);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    return "the window took the services";
}
} // namespace

// The name serves twice, as the test's name and as the member expected in the message, so it must
// be spelled exactly like the member. leaveOut is a plain function pointer, so the lambdas in the
// table cannot capture anything.
struct MissingService {
    const char* name;
    void (*leaveOut)(Services&);
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// MissingService. Without it the struct would be printed as raw bytes, pointers included, which
// can differ from run to run.
void PrintTo(const MissingService& m, std::ostream* os) {
    *os << m.name;
}

class IncompleteServices : public ::testing::TestWithParam<MissingService> {};

TEST_P(IncompleteServices, TheWindowNamesTheMissingService) {
    ProgramFolder folder;
    // The folder's own services are altered in place, with one member emptied and the rest left as
    // supplied, so the message can name just that member.
    GetParam().leaveOut(folder.services());
    EXPECT_EQ(RefusalOf(folder.services()),
              std::string("the main window's services lack ") + GetParam().name);
}

// Each kind of member is emptied in its own way: the path is cleared, owned objects are reset, and
// callbacks are set to null.
INSTANTIATE_TEST_SUITE_P(
    EachMember, IncompleteServices,
    ::testing::Values(
        MissingService{"executablePath", [](Services& s) { s.executablePath.clear(); }},
        MissingService{"messageBoxes", [](Services& s) { s.messageBoxes.reset(); }},
        MissingService{"folderBrowser", [](Services& s) { s.folderBrowser.reset(); }},
        MissingService{"openDialogs", [](Services& s) { s.openDialogs.reset(); }},
        MissingService{"endProgram", [](Services& s) { s.endProgram = nullptr; }},
        MissingService{"deviceContexts", [](Services& s) { s.deviceContexts.reset(); }},
        MissingService{"printerDialogs", [](Services& s) { s.printerDialogs.reset(); }},
        MissingService{"beep", [](Services& s) { s.beep = nullptr; }}),
    CaseName());

// The spooler has no row in the table above; it is found lacking here because the folder leaves
// the printing services for the test to set, and this test sets none.
TEST(MainWindow, RefusesServicesWithoutPrinting) {
    ProgramFolder folder(quorrel::test::Printing::SetByTest);
    EXPECT_EQ(RefusalOf(folder.services()), "the main window's services lack spooler");
}
