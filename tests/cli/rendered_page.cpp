/*
 * Renders a PDF through two external programs: pdfinfo gives the page count, pdftoppm a PNG of the
 * first page. The constructor does all the process work, then scans the bitmap once for the
 * bounding box of its ink. The accessors compute from that stored image and box, which are kept in
 * pixels until asked for in millimetres.
 */
#include "rendered_page.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

namespace quorrel::test {
namespace {

// One channel below 240 is enough: (255, 255, 239) is ink, while (240, 240, 240) still counts as
// paper.
bool IsInk(QRgb pixel) {
    return qRed(pixel) < 240 || qGreen(pixel) < 240 || qBlue(pixel) < 240;
}

} // namespace

RenderedPage::RenderedPage(const QString& pdfFile) {
    QTemporaryDir dir;
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdfFile});
    // The count stays 0 when pdfinfo does not finish within a minute or prints no "Pages:" line.
    if (info.waitForFinished(60000))
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                m_pages = line.mid(6).trimmed().toInt();
    QProcess render;
    render.setProcessChannelMode(QProcess::MergedChannels);
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"),
                  QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                  QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfFile,
                  dir.filePath(QStringLiteral("page"))});
    if (!render.waitForFinished(120000) || render.exitCode() != 0) {
        m_error = QStringLiteral("pdftoppm: ") + QString::fromLocal8Bit(render.readAll());
        return;
    }
    // A sheet at 600 dpi is larger than Qt's default limit for one decoded image.
    QImageReader::setAllocationLimit(1024);
    // RGB32 stores one QRgb per pixel, which the cast of the scan lines below relies on.
    m_image =
        QImage(dir.filePath(QStringLiteral("page.png"))).convertToFormat(QImage::Format_RGB32);
    if (m_image.isNull()) {
        m_error = QStringLiteral("no page image");
        return;
    }
    // The limits start inside out, so the first ink pixel sets all four; right is still -1 after a
    // blank page and m_ink stays null.
    int left = m_image.width(), top = m_image.height(), right = -1, bottom = -1;
    for (int y = 0; y < m_image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        for (int x = 0; x < m_image.width(); ++x) {
            if (!IsInk(row[x]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0)
        m_ink = QRect(QPoint(left, top), QPoint(right, bottom));
}

QSizeF RenderedPage::sheetMm() const {
    return QSizeF(m_image.width(), m_image.height()) * (25.4 / Dpi);
}

QRectF RenderedPage::inkMm() const {
    if (m_ink.isNull())
        return {};
    const double mm = 25.4 / Dpi;
    // One pixel is 25.4 / 600 mm, so a box 600 pixels wide gives 25.4 mm.
    return {m_ink.left() * mm, m_ink.top() * mm, (m_ink.width()) * mm, (m_ink.height()) * mm};
}

QColor RenderedPage::inset(int right, int bottom) const {
    if (m_ink.isNull())
        return {};
    // A tenth of the box, at least two pixels, keeps the sample off blended edges: 1000 pixels
    // wide samples 100 in.
    const int dx = std::max(2, m_ink.width() / 10);
    const int dy = std::max(2, m_ink.height() / 10);
    const int x = right ? m_ink.right() - dx : m_ink.left() + dx;
    const int y = bottom ? m_ink.bottom() - dy : m_ink.top() + dy;
    return QColor(m_image.pixel(x, y));
}

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 40 && std::abs(a.green() - b.green()) <= 40 &&
           std::abs(a.blue() - b.blue()) <= 40;
}

} // namespace quorrel::test
