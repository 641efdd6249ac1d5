#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// What a print put on paper, read back from its PDF with the poppler tools and from the
// private scheduler: the rendered page, where the picture lies on it, the images embedded,
// and the job the queue received.
namespace quorrel::test {

// A page (the first unless told) rendered by pdftoppm at the given resolution; a null image
// when it fails.
QImage RenderPdf(const QString& pdf, int dpi = 600, int page = 1);

// A rendered sheet that a printer took in portrait with a landscape page turned onto it, turned
// back to show the landscape page upright: plus90 when the page was turned a quarter
// counter-clockwise onto the sheet (its top edge along the sheet's left edge), else clockwise.
QImage LandscapeView(const QImage& sheet, bool plus90);

// Where the picture lies on a rendered page: the box of its non-white pixels in millimetres
// from the sheet's top-left corner, and the colours just inside its four corners.
struct Placement {
    QRectF mm;
    QRgb topLeft = 0, topRight = 0, bottomLeft = 0, bottomRight = 0;
};
Placement Measure(const QImage& page, int dpi = 600);

// Close to a colour (rendering and JPEG coding may soften it slightly).
::testing::AssertionResult NearColour(QRgb actual, QRgb expected);

// The number of pages of a PDF (pdfinfo); -1 when it cannot be read.
int PdfPages(const QString& pdf);

// The size of a PDF's first page in points (pdfinfo); empty when it cannot be read.
QSizeF PdfPageSize(const QString& pdf);

// The title in a PDF's document information (pdfinfo); empty when there is none.
QString PdfTitle(const QString& pdf);

// The images of a PDF as pdfimages -list reports them, one row of columns each.
std::vector<QStringList> PdfImages(const QString& pdf);
// The first image of a PDF extracted losslessly (pdfimages -png).
QImage FirstPdfImage(const QString& pdf);
// The bytes of the first image of a PDF when it is a JPEG stream (pdfimages -j); empty else.
QByteArray FirstPdfJpeg(const QString& pdf);

// A job of the scheduler that QtPrintSupport talks to: its name, copies and whether it has
// completed; waits (polling, at most 30 s) until the job has ended. Empty name when unknown.
struct SpooledJob {
    QString name;
    int copies = 0;
    bool completed = false;
};
SpooledJob WaitForJob(int job);

} // namespace quorrel::test
