// The print command end to end: the scripted print dialog, then real output from the built-in
// PDF printer and from a file-backed queue of the private scheduler, rendered and measured;
// the fidelity of the picture in the PDF; the job's name and copies; the failures.
#include "app/frm_main.h"
#include "layout/picture_image.h"
#include "platform/system/text_codec.h"
#include "print/printed_picture_box.h"
#include "print_fixture.h"
#include "support/case_name.h"
#include "support/png_chunks.h"
#include "support/print_output.h"
#include "support/read_only_folder.h"
#include "support/test_pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>

namespace quorrel::test {
namespace {

constexpr double Tolerance = 0.1; // mm

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class PrintCommandTest : public CupsTest {
  protected:
    // The window on a printer; plug-ins from the program's bundled folder, run by the bridge
    // and the plug-in host copied beside the program.
    void Open(const QString& printerName) {
        MakeProgram("PrinterName=" + printerName.toUtf8() + "\r\nPluginPlace=1\r\nPluginPath=" +
                    QFile::encodeName(QStringLiteral(QUORREL_BIN_DIR "/plugins")));
        for (const QString& name :
             {QStringLiteral("Rendlet.so"), QStringLiteral("quorrel-plugin-host")})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(QUORREL_BIN_DIR "/") + name, m_folder->file(name)));
        ASSERT_TRUE(window().Form_Load({QStringLiteral("/d")}));
        ASSERT_EQ(window().printer().MyPrinter.DeviceName, printerName);
        window().setWindowTitle(QStringLiteral("Lunavell - photo.jpg"));
    }
    void Place(const QImage& picture, const QString& x, const QString& y, const QString& w,
               const QString& h) {
        window().imgPicture()->setPicture(picture);
        Place(x, y, w, h);
    }
    // The rectangle for the picture already open.
    void Place(const QString& x, const QString& y, const QString& w, const QString& h) {
        window().txtPicX()->setText(x);
        window().txtPicY()->setText(y);
        window().txtPicW()->setText(w);
        window().txtPicH()->setText(h);
    }
    DialogChoice Choice(const QString& printerName, std::int16_t orientation = DMORIENT_PORTRAIT,
                        std::int16_t copies = 1) {
        DialogChoice c;
        c.device = printerName;
        c.pageSize = QPageSize(QPageSize::A4);
        c.orientation = orientation;
        c.copies = copies;
        c.outputFile = pdfFile();
        return c;
    }
    void Print(const DialogChoice& choice) {
        m_dialogs->Choose(choice);
        window().cmdPrintout()->click();
    }
    QString pdfFile() const { return m_folder->file(QStringLiteral("out.pdf")); }
    // Opens the picture file in the window and gives it the rectangle 10, 10, 60 x 40 mm.
    void OpenPlaced(const QString& path) {
        window().OpenFile(path);
        ASSERT_TRUE(window().imgPicture()->hasPicture());
        Place(QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("60.00"),
              QStringLiteral("40.00"));
    }
    // Prints to the PDF printer; no message on the way. The images of the PDF written.
    std::vector<QStringList> PrintToPdf() {
        Print(Choice(QtSpooler::PdfPrinterName()));
        EXPECT_TRUE(folder().messages().shown.empty());
        return PdfImages(pdfFile());
    }
    // A CMYK JPEG of the quadrant picture, made by ImageMagick; its path.
    QString CmykJpeg() {
        const QString png = m_folder->file(QStringLiteral("quadrants.png"));
        const QString jpg = m_folder->file(QStringLiteral("cmyk.jpg"));
        EXPECT_TRUE(QuadrantPicture(60, 40).save(png, "PNG"));
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {png, QStringLiteral("-colorspace"),
                                                                QStringLiteral("CMYK"), jpg}),
                  0);
        return jpg;
    }
    // The job that the last document on the current printer became.
    int lastJob() {
        auto& contexts = static_cast<PrinterDeviceContexts&>(*window().services().deviceContexts);
        DeviceContext* dc = contexts.Find(window().printer().MyPrinter.hDC);
        return dc ? dc->lastJob() : 0;
    }
    // The queue's output of its last job, once the job has completed.
    QString QueueOutput(const QString& queue) {
        const SpooledJob job = WaitForJob(lastJob());
        EXPECT_TRUE(job.completed);
        return cupsd().OutputFile(queue);
    }
    QString debugLog() { return FromSystemText(folder().read(QStringLiteral("debug.log"))); }
};

// --- placement on real output -----------------------------------------------------------------

struct PlacementCase {
    const char* name;
    bool queue; // SheetA of the scheduler, else the PDF printer
    std::int16_t orientation;
    const char *x, *y, *w, *h;
    double left, top, width, height; // expected, mm from the sheet's corner
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// SheetA's A4 printable area begins 1/4 inch from the left and 1/2 inch from the top of the
// portrait sheet; turned to landscape, 1/2 inch from the left and 1/4 inch from the top.
constexpr double QuarterInch = 6.35, HalfInch = 12.7;

const PlacementCase PlacementCases[] = {
    {"PdfCentred", false, DMORIENT_PORTRAIT, "55.00", "111.00", "100.00", "75.00", 55, 111, 100,
     75},
    {"PdfOffCentre", false, DMORIENT_PORTRAIT, "10.00", "20.25", "60.50", "45.00", 10, 20.25, 60.5,
     45},
    {"PdfLandscape", false, DMORIENT_LANDSCAPE, "30.00", "15.00", "120.00", "90.00", 30, 15, 120,
     90},
    {"QueueCentred", true, DMORIENT_PORTRAIT, "48.65", "98.30", "100.00", "75.00",
     QuarterInch + 48.65, HalfInch + 98.3, 100, 75},
    {"QueueOffCentre", true, DMORIENT_PORTRAIT, "5.50", "7.25", "80.00", "60.00", QuarterInch + 5.5,
     HalfInch + 7.25, 80, 60},
    {"QueueLandscape", true, DMORIENT_LANDSCAPE, "20.00", "10.00", "150.00", "100.00",
     HalfInch + 20, QuarterInch + 10, 150, 100},
};

class PlacementTest : public PrintCommandTest,
                      public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, PictureLiesUprightAtTheRectangle) {
    const PlacementCase& c = GetParam();
    const QString printerName = c.queue ? SheetA : QtSpooler::PdfPrinterName();
    Open(printerName);
    Place(QuadrantPicture(400, 300), QString::fromLatin1(c.x), QString::fromLatin1(c.y),
          QString::fromLatin1(c.w), QString::fromLatin1(c.h));
    QFile::remove(cupsd().OutputFile(SheetA));

    Print(Choice(printerName, c.orientation));

    EXPECT_TRUE(folder().messages().shown.empty());
    const QString output = c.queue ? QueueOutput(SheetA) : pdfFile();
    QImage page = RenderPdf(output);
    ASSERT_FALSE(page.isNull()) << "no output in " << output.toStdString();
    const bool landscape = c.orientation == DMORIENT_LANDSCAPE;
    if (c.queue) {
        // The queue takes the sheet in portrait, a landscape page turned onto it as SheetA's
        // driver turns one (a quarter counter-clockwise); its sheet is 595 x 842 points.
        EXPECT_NEAR(page.width() * 25.4 / 600, 209.9, 0.1);
        EXPECT_NEAR(page.height() * 25.4 / 600, 297.04, 0.1);
        if (landscape)
            page = LandscapeView(page, true);
    }
    // The sheet as it lies: A4 portrait or landscape.
    const double sheetWidth = page.width() * 25.4 / 600, sheetHeight = page.height() * 25.4 / 600;
    EXPECT_NEAR(sheetWidth, landscape ? 297 : 210, 0.2);
    EXPECT_NEAR(sheetHeight, landscape ? 210 : 297, 0.2);
    if (!c.queue) {
        // The PDF printer's page is the sheet itself, not a sheet rounded to whole points.
        const QSizeF points = PdfPageSize(output);
        constexpr double A4Short = 210 * 72 / 25.4, A4Long = 297 * 72 / 25.4;
        EXPECT_NEAR(points.width(), c.orientation == DMORIENT_LANDSCAPE ? A4Long : A4Short, 0.01);
        EXPECT_NEAR(points.height(), c.orientation == DMORIENT_LANDSCAPE ? A4Short : A4Long, 0.01);
    }

    const Placement p = Measure(page);
    EXPECT_NEAR(p.mm.left(), c.left, Tolerance);
    EXPECT_NEAR(p.mm.top(), c.top, Tolerance);
    EXPECT_NEAR(p.mm.width(), c.width, Tolerance);
    EXPECT_NEAR(p.mm.height(), c.height, Tolerance);
    EXPECT_TRUE(NearColour(p.topLeft, qRgb(255, 0, 0)));
    EXPECT_TRUE(NearColour(p.topRight, qRgb(0, 255, 0)));
    EXPECT_TRUE(NearColour(p.bottomLeft, qRgb(0, 0, 255)));
    EXPECT_TRUE(NearColour(p.bottomRight, qRgb(255, 255, 0)));
    // The direct stretch did it at once.
    EXPECT_TRUE(debugLog().contains(QStringLiteral("StretchBlt():1\r\nEndPage():1")));
    EXPECT_FALSE(window().picPicture()->holder.hasPicture());
}

INSTANTIATE_TEST_SUITE_P(Sheets, PlacementTest, ::testing::ValuesIn(PlacementCases), CaseName());

// --- fidelity ---------------------------------------------------------------------------------

// A PNG opened through the bundled plug-in reaches the PDF at its own resolution with exactly
// its pixels: one image, not re-encoded as JPEG.
TEST_F(PrintCommandTest, PdfHoldsThePictureWithItsExactPixels) {
    QImage noise(600, 400, QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, 0xFF000000u | (random.generate() & 0xFFFFFFu));
    Open(QtSpooler::PdfPrinterName());
    const QString png = m_folder->file(QStringLiteral("noise.png"));
    ASSERT_TRUE(noise.save(png, "PNG"));
    window().OpenFile(png);
    ASSERT_TRUE(window().imgPicture()->hasPicture());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Lunavell - noise.png"));
    window().txtPicX()->setText(QStringLiteral("10.00"));
    window().txtPicY()->setText(QStringLiteral("10.00"));
    window().txtPicW()->setText(QStringLiteral("60.00"));
    window().txtPicH()->setText(QStringLiteral("40.00"));

    Print(Choice(QtSpooler::PdfPrinterName()));

    const std::vector<QStringList> images = PdfImages(pdfFile());
    ASSERT_EQ(images.size(), 1u);
    // page num type width height color comp bpc enc ...
    ASSERT_GE(images[0].size(), 9);
    EXPECT_EQ(images[0][3], QStringLiteral("600"));
    EXPECT_EQ(images[0][4], QStringLiteral("400"));
    EXPECT_NE(images[0][8], QStringLiteral("jpeg"));
    const QImage embedded = FirstPdfImage(pdfFile()).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(embedded, noise);
}

// A PNG with a colour profile reaches the PDF as its own image data, under that profile: the
// plug-in gave the picture the same profile. The profile is the file's own (iCCP) or the one
// its gAMA chunk stands for, which the plug-in and the program each build at their own time.
class ProfiledPngPrint : public PrintCommandTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ProfiledPngPrint, ReachesThePdfAsItsOwnData) {
    Open(QtSpooler::PdfPrinterName());
    QImage picture = QuadrantPicture(300, 200);
    const bool gamma = GetParam();
    if (!gamma)
        picture.setColorSpace(QColorSpace::AdobeRgb);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    if (gamma)
        file = WithPngChunk(file, "gAMA", QByteArray("\0\0\xB1\x8F", 4));
    ASSERT_GE(FindPngChunk(file, gamma ? "gAMA" : "iCCP"), 0);
    const QString png = m_folder->file(QStringLiteral("adobe.png"));
    ASSERT_TRUE(WriteFile(png, file));
    ASSERT_NO_FATAL_FAILURE(OpenPlaced(png));

    const std::vector<QStringList> images = PrintToPdf();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].value(5), QStringLiteral("icc"));
    QFile pdf(pdfFile());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains(PngImageBytes(file)));
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProfiledPngPrint, ::testing::Values(false, true),
                         [](const auto& row) {
                             return std::string(row.param ? "GammaChunk" : "OwnProfile");
                         });

// A JPEG file reaches the PDF as it is: one image, its own stream, the file's bytes.
TEST_F(PrintCommandTest, JpegReachesThePdfAsItsOwnStream) {
    Open(QtSpooler::PdfPrinterName());
    const QString jpg = m_folder->file(QStringLiteral("photo.jpg"));
    const QByteArray file = JpegOf(QuadrantPicture(600, 400));
    ASSERT_TRUE(WriteFile(jpg, file));
    ASSERT_NO_FATAL_FAILURE(OpenPlaced(jpg));

    const std::vector<QStringList> images = PrintToPdf();
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 9);
    EXPECT_EQ(images[0][3], QStringLiteral("600"));
    EXPECT_EQ(images[0][4], QStringLiteral("400"));
    EXPECT_EQ(images[0][8], QStringLiteral("jpeg"));
    EXPECT_EQ(FirstPdfJpeg(pdfFile()), file);
}

// A JPEG that goes in as it stands is printed without its full decode: the window holds only
// the preview's reduced copy before the print and after it.
TEST_F(PrintCommandTest, JpegPrintsWithoutItsFullDecode) {
    Open(QtSpooler::PdfPrinterName());
    const QString jpg = m_folder->file(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(WriteFile(jpg, JpegOf(QuadrantPicture(1600, 1200))));
    window().OpenFile(jpg);
    ASSERT_TRUE(window().imgPicture()->hasPicture());
    ASSERT_FALSE(window().imgPicture()->picture()->HoldsFullImage());
    Place(QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("160.00"),
          QStringLiteral("120.00"));

    Print(Choice(QtSpooler::PdfPrinterName()));

    EXPECT_TRUE(folder().messages().shown.empty());
    ASSERT_EQ(PdfImages(pdfFile()).size(), 1u);
    EXPECT_FALSE(window().imgPicture()->picture()->HoldsFullImage());
}

// A photo stored on its side with orientation tag 6 prints upright, its corners where they
// belong, from the file's own stream.
TEST_F(PrintCommandTest, TurnedJpegPrintsUpright) {
    Open(QtSpooler::PdfPrinterName());
    const QString jpg = m_folder->file(QStringLiteral("photo.jpg"));
    // Stored a quarter turn counter-clockwise; the tag turns it back clockwise.
    const QImage stored = QuadrantPicture(400, 300).transformed(QTransform().rotate(-90));
    ASSERT_TRUE(WriteFile(jpg, WithOrientation(JpegOf(stored), 6)));
    window().OpenFile(jpg);
    ASSERT_TRUE(window().imgPicture()->hasPicture());
    Place(QStringLiteral("55.00"), QStringLiteral("111.00"), QStringLiteral("100.00"),
          QStringLiteral("75.00"));

    Print(Choice(QtSpooler::PdfPrinterName()));

    const Placement p = Measure(RenderPdf(pdfFile()));
    EXPECT_NEAR(p.mm.left(), 55, Tolerance);
    EXPECT_NEAR(p.mm.top(), 111, Tolerance);
    EXPECT_NEAR(p.mm.width(), 100, Tolerance);
    EXPECT_NEAR(p.mm.height(), 75, Tolerance);
    EXPECT_TRUE(NearColour(p.topLeft, qRgb(255, 0, 0)));
    EXPECT_TRUE(NearColour(p.topRight, qRgb(0, 255, 0)));
    EXPECT_TRUE(NearColour(p.bottomLeft, qRgb(0, 0, 255)));
    EXPECT_TRUE(NearColour(p.bottomRight, qRgb(255, 255, 0)));
    const std::vector<QStringList> images = PdfImages(pdfFile());
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 9);
    EXPECT_EQ(images[0][3], QStringLiteral("300"));
    EXPECT_EQ(images[0][4], QStringLiteral("400"));
    EXPECT_EQ(images[0][8], QStringLiteral("jpeg"));
}

// A TIFF stored turned or transposed, with the orientation tag that sets it upright: the
// preview shows it upright and it prints upright, its corners where they belong.
struct TurnedTiffCase {
    const char* tag;   // ImageMagick's name of the orientation tag
    QTransform stored; // the upright picture to the stored rows
};

void PrintTo(const TurnedTiffCase& c, std::ostream* os) {
    *os << c.tag;
}

class TurnedTiffPrint : public PrintCommandTest,
                        public ::testing::WithParamInterface<TurnedTiffCase> {};

TEST_P(TurnedTiffPrint, PreviewAndPaperShowItUpright) {
    Open(QtSpooler::PdfPrinterName());
    const QString png = m_folder->file(QStringLiteral("stored.png"));
    const QString tif = m_folder->file(QStringLiteral("photo.tif"));
    ASSERT_TRUE(QuadrantPicture(400, 300).transformed(GetParam().stored).save(png, "PNG"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {png, QStringLiteral("-orient"), QString::fromUtf8(GetParam().tag),
                                 QStringLiteral("-compress"), QStringLiteral("none"), tif}),
              0);
    window().OpenFile(tif);
    ASSERT_TRUE(window().imgPicture()->hasPicture());
    Place(QStringLiteral("55.00"), QStringLiteral("111.00"), QStringLiteral("100.00"),
          QStringLiteral("75.00"));

    const QImage preview = window().imgPicture()->grab().toImage();
    ASSERT_GT(preview.width(), 8);
    ASSERT_GT(preview.height(), 8);
    EXPECT_TRUE(NearColour(preview.pixel(2, 2), qRgb(255, 0, 0)));
    EXPECT_TRUE(NearColour(preview.pixel(preview.width() - 3, 2), qRgb(0, 255, 0)));
    EXPECT_TRUE(NearColour(preview.pixel(2, preview.height() - 3), qRgb(0, 0, 255)));
    EXPECT_TRUE(
        NearColour(preview.pixel(preview.width() - 3, preview.height() - 3), qRgb(255, 255, 0)));

    Print(Choice(QtSpooler::PdfPrinterName()));

    const Placement p = Measure(RenderPdf(pdfFile()));
    EXPECT_NEAR(p.mm.width(), 100, Tolerance);
    EXPECT_NEAR(p.mm.height(), 75, Tolerance);
    EXPECT_TRUE(NearColour(p.topLeft, qRgb(255, 0, 0)));
    EXPECT_TRUE(NearColour(p.topRight, qRgb(0, 255, 0)));
    EXPECT_TRUE(NearColour(p.bottomLeft, qRgb(0, 0, 255)));
    EXPECT_TRUE(NearColour(p.bottomRight, qRgb(255, 255, 0)));
}

// (x, y) to (y, x), and to the other diagonal's mirror; Qt moves the result back in place.
const QTransform Transpose(0, 1, 1, 0, 0, 0);
const QTransform Transverse(0, -1, -1, 0, 0, 0);

INSTANTIATE_TEST_SUITE_P(Tags, TurnedTiffPrint,
                         ::testing::Values(TurnedTiffCase{"LeftTop", Transpose},
                                           TurnedTiffCase{"RightTop", QTransform().rotate(-90)},
                                           TurnedTiffCase{"RightBottom", Transverse},
                                           TurnedTiffCase{"LeftBottom", QTransform().rotate(90)}),
                         [](const auto& row) { return std::string(row.param.tag); });

// A CMYK JPEG, which readers and the decoder may show differently, goes in as the pixels the
// decoder gives, without loss.
TEST_F(PrintCommandTest, CmykJpegArrivesAsItsDecodedPixels) {
    Open(QtSpooler::PdfPrinterName());
    ASSERT_NO_FATAL_FAILURE(OpenPlaced(CmykJpeg()));

    const std::vector<QStringList> images = PrintToPdf();
    ASSERT_EQ(images.size(), 1u);
    ASSERT_GE(images[0].size(), 9);
    EXPECT_NE(images[0][8], QStringLiteral("jpeg"));
    EXPECT_EQ(FirstPdfImage(pdfFile()).convertToFormat(QImage::Format_RGB32),
              window().imgPicture()->fullPicture());
}

// A JPEG that a print had to decode (a CMYK one takes the pixel path) is held again only as
// the preview's copy once the print is done; the next print decodes it anew, as exactly.
TEST_F(PrintCommandTest, DecodedPictureIsGivenBackAfterThePrint) {
    Open(QtSpooler::PdfPrinterName());
    ASSERT_NO_FATAL_FAILURE(OpenPlaced(CmykJpeg()));
    for (int print = 0; print < 2; ++print) {
        EXPECT_EQ(PrintToPdf().size(), 1u);
        EXPECT_FALSE(window().imgPicture()->picture()->HoldsFullImage());
        EXPECT_EQ(FirstPdfImage(pdfFile()).convertToFormat(QImage::Format_RGB32),
                  window().imgPicture()->fullPicture());
    }
}

// --- the job ----------------------------------------------------------------------------------

// The document's title in the PDF is the document name, Japanese and all.
TEST_F(PrintCommandTest, PdfTitleIsTheDocumentName) {
    Open(QtSpooler::PdfPrinterName());
    window().setWindowTitle(QStringLiteral("Lunavell - 夏の写真.jpg"));
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    Print(Choice(QtSpooler::PdfPrinterName(), DMORIENT_PORTRAIT, 2));
    EXPECT_TRUE(folder().messages().shown.empty());
    EXPECT_EQ(PdfTitle(pdfFile()), QStringLiteral("Lunavell - 夏の写真.jpg (2枚)"));
}

struct CopiesCase {
    std::int16_t copies;
    const char* name;
};

class JobTest : public PrintCommandTest, public ::testing::WithParamInterface<CopiesCase> {};

// One job named after the window and the copies, one page; the copies are the queue's to make.
TEST_P(JobTest, JobNameCopiesAndOnePage) {
    Open(SheetA);
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    QFile::remove(cupsd().OutputFile(SheetA));

    Print(Choice(SheetA, 1, GetParam().copies));

    const SpooledJob job = WaitForJob(lastJob());
    EXPECT_TRUE(job.completed);
    EXPECT_EQ(job.name, QString::fromUtf8(GetParam().name));
    EXPECT_EQ(job.copies, GetParam().copies);
    EXPECT_EQ(PdfPages(cupsd().OutputFile(SheetA)), 1);
    EXPECT_TRUE(debugLog().startsWith(QStringLiteral("印刷数 : %1\r\n").arg(GetParam().copies)));
}

INSTANTIATE_TEST_SUITE_P(Copies, JobTest,
                         ::testing::Values(CopiesCase{1, "Lunavell - photo.jpg (1枚)"},
                                           CopiesCase{2, "Lunavell - photo.jpg (2枚)"}),
                         [](const auto& param) {
                             return NumberedName("Copies", param.param.copies);
                         });

class PdfCopiesTest : public PrintCommandTest, public ::testing::WithParamInterface<int> {};

// The PDF printer's file carries the copies asked for: a page for each, every one with the
// picture at the rectangle, all drawing the one picture the file holds.
TEST_P(PdfCopiesTest, APageForEachCopy) {
    const int copies = GetParam();
    Open(QtSpooler::PdfPrinterName());
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("20.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));

    Print(Choice(QtSpooler::PdfPrinterName(), DMORIENT_PORTRAIT, std::int16_t(copies)));

    EXPECT_TRUE(folder().messages().shown.empty());
    ASSERT_EQ(PdfPages(pdfFile()), copies);
    EXPECT_EQ(PdfTitle(pdfFile()), QStringLiteral("Lunavell - photo.jpg (%1枚)").arg(copies));
    for (const int page : {1, copies}) {
        const Placement p = Measure(RenderPdf(pdfFile(), 600, page));
        EXPECT_NEAR(p.mm.left(), 10, Tolerance) << "page " << page;
        EXPECT_NEAR(p.mm.top(), 20, Tolerance) << "page " << page;
        EXPECT_NEAR(p.mm.width(), 40, Tolerance) << "page " << page;
        EXPECT_TRUE(NearColour(p.topLeft, qRgb(255, 0, 0)));
    }
    // One image object, drawn on every page (pdfimages lists it once a page).
    const std::vector<QStringList> images = PdfImages(pdfFile());
    ASSERT_EQ(images.size(), std::size_t(copies));
    for (const QStringList& image : images) {
        ASSERT_GE(image.size(), 12);
        EXPECT_EQ(image[10], images[0][10]); // the object number
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, PdfCopiesTest, ::testing::Values(1, 3),
                         [](const auto& param) { return NumberedName("Copies", param.param); });

// A job that the queue's filter fails is told when it happens, with the job's name and the
// scheduler's reason, while the window goes on: the print itself ends with no message.
TEST_F(PrintCommandTest, AJobTheQueueStopsIsReported) {
    const QString broken = QStringLiteral("Broken");
    ASSERT_TRUE(cupsd().AddQueue(broken, FixturePath(QStringLiteral("failing.ppd"))))
        << cupsd().error().toStdString();
    Open(broken);
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));

    Print(Choice(broken));

    EXPECT_TRUE(folder().messages().shown.empty());
    const QDeadlineTimer limit(30000);
    while (folder().messages().shown.empty() && !limit.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    ASSERT_EQ(folder().messages().shown.size(), 1u);
    const QString text = folder().messages().shown[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "印刷ジョブ「Lunavell - photo.jpg (1枚)」はプリンタ「Broken」で止まりました：")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(PrivateCupsd::FailingFilterMessage()) ||
                text.contains(QStringLiteral("Filter failed")))
        << text.toStdString();
    EXPECT_TRUE(cupsd().RemoveQueue(broken));
}

// A wait cursor while the job runs, gone afterwards.
TEST_F(PrintCommandTest, WaitCursorWhileTheJobRuns) {
    Open(QtSpooler::PdfPrinterName());
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    Print(Choice(QtSpooler::PdfPrinterName()));
    EXPECT_EQ(m_contexts->cursorAtStartDoc, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(QFile::exists(pdfFile()));
}

// --- failures ---------------------------------------------------------------------------------

TEST_F(PrintCommandTest, NoPictureShowsTheMessageAndNoDialog) {
    Open(QtSpooler::PdfPrinterName());
    Print(Choice(QtSpooler::PdfPrinterName()));
    ASSERT_EQ(folder().messages().shown.size(), 1u);
    const auto& shown = folder().messages().shown[0];
    EXPECT_EQ(shown.text, QStringLiteral("印刷する画像が選択されていません。\r\n"
                                         "画像を指定してください。"));
    EXPECT_EQ(shown.caption, QStringLiteral("Lunavell"));
    EXPECT_EQ(shown.icon, MessageIcon::Critical);
    EXPECT_TRUE(m_dialogs->shown.empty());
    EXPECT_FALSE(QFile::exists(pdfFile()));
}

TEST_F(PrintCommandTest, CancelledDialogPrintsNothing) {
    Open(QtSpooler::PdfPrinterName());
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    m_dialogs->Cancel();
    window().cmdPrintout()->click();
    EXPECT_EQ(m_dialogs->shown.size(), 1u);
    EXPECT_EQ(m_dialogs->shown[0].flags, PrintDialogFlags);
    EXPECT_TRUE(folder().messages().shown.empty());
    EXPECT_FALSE(window().picPicture()->holder.hasPicture());
    EXPECT_FALSE(QFile::exists(pdfFile()));
}

struct BadTextCase {
    const char* name;
    const char* w;
    std::int32_t error;
};

class BadTextTest : public PrintCommandTest, public ::testing::WithParamInterface<BadTextCase> {};

// A text that is not a number stops the command before any document; a number whose
// hundredfold does not fit 32 bits stops it at the first transfer, and the document started
// by then is abandoned: no file, and the printer takes the next print.
TEST_P(BadTextTest, ErrorReportAndNothingPrinted) {
    Open(QtSpooler::PdfPrinterName());
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QString::fromLatin1(GetParam().w), QStringLiteral("30.00"));

    Print(Choice(QtSpooler::PdfPrinterName()));

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    const QStringList report = folder().messages().shown[0].text.split(QStringLiteral("\r\n"));
    ASSERT_EQ(report.size(), 5);
    EXPECT_EQ(report[1], QStringLiteral("場所        : cmdPrintout_Click()"));
    EXPECT_EQ(report[2], QStringLiteral("エラー番号 : %1").arg(GetParam().error));
    EXPECT_FALSE(QFile::exists(pdfFile()));
    EXPECT_FALSE(debugLog().contains(QStringLiteral("StartDoc")));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window().picPicture()->holder.hasPicture());

    folder().messages().shown.clear();
    window().txtPicW()->setText(QStringLiteral("40.00"));
    Print(Choice(QtSpooler::PdfPrinterName()));
    EXPECT_TRUE(folder().messages().shown.empty());
    EXPECT_TRUE(QFile::exists(pdfFile()));
}

INSTANTIATE_TEST_SUITE_P(Texts, BadTextTest,
                         ::testing::Values(BadTextCase{"NotANumber", "abc", 13},
                                           BadTextCase{"Overflow", "1e30", 6}),
                         CaseName());

struct WriteFailureCase {
    const char* name;
    bool fullDevice; // the output is /dev/full, else a file in a folder that may not be written
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteFailureTest : public PrintCommandTest,
                         public ::testing::WithParamInterface<WriteFailureCase> {};

// A PDF that cannot be written is a failed print, never a success: the failure message, and
// no half-written file left behind (a device is written to, never removed).
TEST_P(WriteFailureTest, FailedPrintAndNoFileLeft) {
    Open(QtSpooler::PdfPrinterName());
    Place(QuadrantPicture(400, 300), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    const QString locked = m_folder->file(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    DialogChoice choice = Choice(QtSpooler::PdfPrinterName());
    choice.outputFile =
        GetParam().fullDevice ? QStringLiteral("/dev/full") : locked + QStringLiteral("/out.pdf");
    if (GetParam().fullDevice && !QFileInfo::exists(choice.outputFile))
        GTEST_SKIP() << "no /dev/full here";
    {
        const ReadOnlyFolder readOnly(locked);
        Print(choice);
    }

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    // The failure, then the file and the cause.
    const QString text = folder().messages().shown[0].text;
    EXPECT_EQ(text,
              QStringLiteral("印刷処理で失敗しました。\r\nPDF ファイル「%1」に書き込めません：%2。")
                  .arg(choice.outputFile, GetParam().fullDevice
                                              ? QStringLiteral("ディスクに空きがありません")
                                              : QStringLiteral("書き込む権限がありません")));
    EXPECT_EQ(folder().messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(debugLog().contains(QStringLiteral("EndDoc() :0")));
    if (GetParam().fullDevice)
        EXPECT_TRUE(QFileInfo::exists(choice.outputFile));
    else
        EXPECT_FALSE(QFileInfo::exists(choice.outputFile));
}

INSTANTIATE_TEST_SUITE_P(Outputs, WriteFailureTest,
                         ::testing::Values(WriteFailureCase{"ReadOnlyFolder", false},
                                           WriteFailureCase{"FullDevice", true}),
                         CaseName());

// The scheduler gone after start-up: the print fails with the failure message, at once.
TEST_F(PrintCommandTest, StoppedSchedulerIsAFailure) {
    PrivateCupsd own;
    ASSERT_TRUE(own.Start()) << own.error().toStdString();
    own.UseAsServer();
    ASSERT_TRUE(own.AddQueue(SheetA, FixturePath(QStringLiteral("queue_a.ppd"))));
    Open(SheetA);
    Place(QuadrantPicture(40, 30), QStringLiteral("10.00"), QStringLiteral("10.00"),
          QStringLiteral("40.00"), QStringLiteral("30.00"));
    own.Stop();
    // The dialog confirms the printer as it is.
    m_dialogs->answer = [](PrintDialogRecord&) { return true; };
    window().cmdPrintout()->click();

    ASSERT_EQ(folder().messages().shown.size(), 1u);
    // The failure, then the queue and the cause.
    const QString text = folder().messages().shown[0].text;
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("印刷処理で失敗しました。\r\nプリンタ「SheetA」に印刷ジョブを送れません：")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("に接続できません。"))) << text.toStdString();
    EXPECT_EQ(folder().messages().shown[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(debugLog().contains(QStringLiteral("EndDoc() :0")));
}

} // namespace
} // namespace quorrel::test
