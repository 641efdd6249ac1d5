/*
 * Runs the poppler command-line tools on a PDF and turns their text or image files into values,
 * and asks the CUPS scheduler over IPP how a job ended. The tools are started through Run, whose
 * empty text on failure passes through the parsers as their empty or -1 results. A page from
 * RenderPdf can go through LandscapeView and then to Measure, which needs the same dpi to give
 * true millimetres; NearColour then judges the corner colours.
 */
#include "support/print_output.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <cups/cups.h>

namespace quorrel::test {
namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program could not start, so a tool that is not
    // installed gives the same empty text as one that fails or runs over 60 s.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool White(QRgb pixel) {
    // Very pale pixels count as paper: 241 in all three channels is white, 240 in one of them is
    // not.
    return qRed(pixel) > 240 && qGreen(pixel) > 240 && qBlue(pixel) > 240;
}

} // namespace

QImage RenderPdf(const QString& pdf, int dpi, int page) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    // With -singlefile the output is named exactly prefix.png, without a page number. When the
    // tool writes nothing, the read below gives a null image, which stays null through the
    // conversion.
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
         QStringLiteral("-singlefile"), QStringLiteral("-f"), number, QStringLiteral("-l"), number,
         pdf, prefix});
    // A sheet at 600 dpi is larger than a reader takes by default.
    QImageReader reader(prefix + QStringLiteral(".png"));
    // The limit is in megabytes: A4 at 600 dpi is about 4960 x 7016 pixels, some 133 MB at 4 bytes
    // each.
    reader.setAllocationLimit(1024);
    // Measure reads the rows as QRgb values, so the image must have 32 bits a pixel.
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

QImage LandscapeView(const QImage& sheet, bool plus90) {
    // QTransform turns clockwise on the y-downwards image for a positive angle.
    return sheet.transformed(QTransform().rotate(plus90 ? 90 : -90));
}

Placement Measure(const QImage& page, int dpi) {
    // The box starts inside out, so the first coloured pixel sets all four sides; right stays -1
    // when the page is blank.
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (White(row[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    Placement p;
    if (right < 0)
        return p;
    const double mmPerPixel = 25.4 / dpi;
    // right and bottom are the last coloured pixels, hence the + 1: at 600 dpi, left 600 and right
    // 1199 make 600 pixels, 25.4 mm wide and 25.4 mm from the edge.
    p.mm = QRectF(left * mmPerPixel, top * mmPerPixel, (right + 1 - left) * mmPerPixel,
                  (bottom + 1 - top) * mmPerPixel);
    // Sampling 8 pixels inwards avoids edges blended with the paper. The box must be at least 9
    // pixels wide and high, or the points fall outside it.
    const int inset = 8;
    p.topLeft = page.pixel(left + inset, top + inset);
    p.topRight = page.pixel(right - inset, top + inset);
    p.bottomLeft = page.pixel(left + inset, bottom - inset);
    p.bottomRight = page.pixel(right - inset, bottom - inset);
    return p;
}

::testing::AssertionResult NearColour(QRgb actual, QRgb expected) {
    // Each channel may differ by up to 23: 200 against 223 passes, against 224 fails.
    if (std::abs(qRed(actual) - qRed(expected)) < 24 &&
        std::abs(qGreen(actual) - qGreen(expected)) < 24 &&
        std::abs(qBlue(actual) - qBlue(expected)) < 24)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::hex << "colour " << actual << " instead of " << expected;
}

int PdfPages(const QString& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

QSizeF PdfPageSize(const QString& pdf) {
    const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QStringLiteral("Page size:")))
            continue;
        // "Page size:      595.276 x 841.89 pts (A4)"
        const QStringList words = line.mid(10).simplified().split(QLatin1Char(' '));
        // simplified() has shrunk the run of spaces, so the sample line gives "595.276", "x",
        // "841.89", with the numbers at 0 and 2.
        if (words.size() >= 3 && words[1] == QStringLiteral("x"))
            return QSizeF(words[0].toDouble(), words[2].toDouble());
    }
    return {};
}

QString PdfTitle(const QString& pdf) {
    // Run decodes the output as UTF-8, so pdfinfo is told to write that, whatever the locale.
    const QString info =
        Run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Title:")))
            return line.mid(6).trimmed();
    return {};
}

std::vector<QStringList> PdfImages(const QString& pdf) {
    std::vector<QStringList> rows;
    const QStringList lines =
        Run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(QLatin1Char('\n'));
    // Two header lines, then one row an image.
    for (qsizetype i = 2; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            rows.push_back(lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts));
    return rows;
}

namespace {

// The bytes of the file pdfimages writes for the first image of the first page with the given
// option (-png, -j), of that extension; empty when it writes none.
QByteArray FirstPdfImageFile(const QString& pdf, const QString& option, const QString& extension) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("image"));
    Run(QStringLiteral("pdfimages"), {option, QStringLiteral("-f"), QStringLiteral("1"),
                                      QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
    // pdfimages numbers its files from 000. With -j an image that is not a JPEG stream gets
    // another extension, so no .jpg is found and the result is empty.
    QFile file(prefix + QStringLiteral("-000.") + extension);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QImage FirstPdfImage(const QString& pdf) {
    return QImage::fromData(FirstPdfImageFile(pdf, QStringLiteral("-png"), QStringLiteral("png")),
                            "png");
}

QByteArray FirstPdfJpeg(const QString& pdf) {
    return FirstPdfImageFile(pdf, QStringLiteral("-j"), QStringLiteral("jpg"));
}

SpooledJob WaitForJob(int job) {
    SpooledJob result;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        // The localhost here only names the job; CUPS_HTTP_DEFAULT connects to the server libcups
        // is set to.
        const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        // cupsDoRequest frees the request itself, so only the response is deleted below.
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        if (!response)
            return result;
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-name", IPP_TAG_NAME))
            result.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (ipp_attribute_t* a = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
            result.copies = ippGetInteger(a, 0);
        // 0 lies below the IPP job states, so an answer without job-state means another round.
        int state = 0;
        if (ipp_attribute_t* a = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
            state = ippGetInteger(a, 0);
        // ippGetString points into the response, so the name had to be copied into the QString
        // before this.
        ippDelete(response);
        // Pending, held and processing (3 to 5) keep the loop going; stopped, cancelled, aborted
        // and completed (6 to 9) end it, and only the last sets completed.
        if (state >= IPP_JSTATE_STOPPED) {
            result.completed = state == IPP_JSTATE_COMPLETED;
            return result;
        }
        QThread::msleep(50);
    }
    // After the time limit the name and copies last seen are returned, with completed still false.
    return result;
}

} // namespace quorrel::test
