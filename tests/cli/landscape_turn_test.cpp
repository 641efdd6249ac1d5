// Landscape on a queue lands where it was asked whichever way the queue's driver turns a
// landscape page: the driver file of a generic PDF printer from Debian's printer filters, its
// turn set either way and its A4 printable area made uneven (17 mm at the bottom, 3.1 mm at the
// top), on a queue that takes PDF through the system's PDF filter as such a printer's queue
// does. The final output of the queue is rendered, turned back to landscape the way the driver
// turns it, and measured.
#include "print_program.h"
#include "support/case_name.h"
#include "support/print_output.h"
#include "support/private_cupsd.h"

#include <QColor>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace quorrel::test {
namespace {

constexpr double Tolerance = 0.1; // millimetres
const QString GenericPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");

// The A4 sheet of the driver, 595 x 842 points, and its uneven printable area: 18 points at
// the sides, 8.8 points (3.10 mm) at the top and 48.19 points (17.00 mm) at the bottom.
constexpr double SheetWidth = 595 * 25.4 / 72, SheetHeight = 842 * 25.4 / 72;
constexpr double SideMargin = 18 * 25.4 / 72, TopMargin = 8.8 * 25.4 / 72,
                 BottomMargin = 48.19 * 25.4 / 72;

struct TurnCase {
    const char* name;
    bool plus90;
    // Where the landscape page's printable area begins on the sheet as it is turned.
    double areaLeft, areaTop;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class LandscapeTurn : public ::testing::TestWithParam<TurnCase> {
  protected:
    void SetUp() override {
        if (!QFile::exists(GenericPpd) ||
            !QFile::exists(QStringLiteral("/usr/lib/cups/filter/pdftopdf")))
            GTEST_SKIP() << "the printer filters are not installed (scripts/install-deps)";
        QFile generic(GenericPpd);
        ASSERT_TRUE(generic.open(QIODevice::ReadOnly));
        QByteArray ppd = generic.readAll();
        ppd.replace("*LandscapeOrientation: Plus90", GetParam().plus90
                                                         ? "*LandscapeOrientation: Plus90"
                                                         : "*LandscapeOrientation: Minus90");
        ASSERT_TRUE(ppd.contains("*ImageableArea A4/A4: \"18 36 577 806\""));
        ppd.replace("*ImageableArea A4/A4: \"18 36 577 806\"",
                    "*ImageableArea A4/A4: \"18 48.19 577 833.2\"");
        QFile file(m_dir.filePath(QStringLiteral("turned.ppd")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(ppd), ppd.size());
        file.close();
        ASSERT_TRUE(cupsd.Start()) << cupsd.error();
        ASSERT_TRUE(cupsd.AddQueue(QStringLiteral("Generic"), file.fileName())) << cupsd.error();
    }

    QTemporaryDir m_dir;
    PrintProgram program;
    PrivateCupsd cupsd;
};

TEST_P(LandscapeTurn, MarginsFromTheEdgesTheDriverTurnsTo) {
    const TurnCase& c = GetParam();
    const QString picture = program.writePicture(QStringLiteral("picture.bmp"), QSize(600, 400));
    const QStringList arguments =
        Args({"--printer", "Generic", "--paper", "A4", "--landscape", "--left", "10", "--top", "5",
              "--width", "120", "--height", "80"});
    const PrintProgram::Result dry =
        program.Run(arguments + QStringList{QStringLiteral("--dry-run"), picture}, cupsd.server());
    ASSERT_EQ(dry.status, 0) << dry.err;
    const QString area = ReportValue(dry.out, QStringLiteral("印刷可能範囲"));
    const QRegularExpressionMatch corner =
        QRegularExpression(QStringLiteral("左 ([0-9.]+) mm、上 ([0-9.]+) mm")).match(area);
    ASSERT_TRUE(corner.hasMatch()) << area;
    EXPECT_NEAR(corner.captured(1).toDouble(), c.areaLeft, 0.01) << area;
    EXPECT_NEAR(corner.captured(2).toDouble(), c.areaTop, 0.01) << area;

    const PrintProgram::Result r = program.Run(arguments + QStringList{picture}, cupsd.server());
    ASSERT_EQ(r.status, 0) << r.err;
    cupsd.UseAsServer();
    ASSERT_TRUE(WaitForJob(1).completed);

    const QString output = cupsd.OutputFile(QStringLiteral("Generic"));
    ASSERT_EQ(PdfPages(output), 1);
    const QImage sheet = RenderPdf(output);
    ASSERT_FALSE(sheet.isNull());
    // The printer takes the sheet in portrait.
    EXPECT_NEAR(sheet.width() * 25.4 / 600, SheetWidth, 0.1);
    EXPECT_NEAR(sheet.height() * 25.4 / 600, SheetHeight, 0.1);
    const Placement placed = Measure(LandscapeView(sheet, c.plus90));
    EXPECT_NEAR(placed.mm.left(), c.areaLeft + 10, Tolerance);
    EXPECT_NEAR(placed.mm.top(), c.areaTop + 5, Tolerance);
    EXPECT_NEAR(placed.mm.width(), 120, Tolerance);
    EXPECT_NEAR(placed.mm.height(), 80, Tolerance);
    EXPECT_TRUE(NearColour(placed.topLeft, qRgb(255, 0, 0))) << QColor(placed.topLeft).name();
    EXPECT_TRUE(NearColour(placed.bottomRight, qRgb(255, 255, 0)))
        << QColor(placed.bottomRight).name();
}

// Turned a quarter counter-clockwise, the landscape page's left edge lies along the sheet's
// bottom edge and its top edge along the sheet's left edge; turned clockwise, its left edge
// along the sheet's top edge and its top edge along the sheet's right edge.
INSTANTIATE_TEST_SUITE_P(Turns, LandscapeTurn,
                         ::testing::Values(TurnCase{"Plus90", true, BottomMargin, SideMargin},
                                           TurnCase{"Minus90", false, TopMargin, SideMargin}),
                         CaseName());

} // namespace
} // namespace quorrel::test
