/*
 * Holds a picture's full bitmap or the decoder that makes it, and hands out copies scaled to a
 * size and converted for a screen. ScreenCopy falls back on ScaledCopy, and ScaledCopy on Image,
 * which decodes at full size and keeps the result. Image is const yet fills m_image without a
 * lock, so callers on several threads must take turns.
 */
#include "platform/pictures/picture.h"

#include "common/error_numbers.h"
#include "platform/pictures/colour_transform.h"
#include "platform/system/error.h"
#include "platform/system/numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace quorrel {

std::int32_t PixelsToHiMetric(int pixels) {
    return ToInt32(pixels * 2540.0 / 96.0);
}

QImage OnWhitePaper(const QImage& image, QImage::Format format) {
    QImage paper(image.size(), format);
    if (paper.isNull())
        return paper;
    paper.fill(Qt::white);
    // The painter is a temporary, so painting has ended before the paper is returned.
    QPainter(&paper).drawImage(0, 0, image);
    return paper;
}

QSize CoveringSize(QSize size, QSize cover) {
    if (size.isEmpty() || cover.isEmpty())
        return size;
    // The larger ratio makes both sides reach the cover: 4000 x 3000 for 800 x 800 takes 800/3000,
    // not 800/4000, and gives 1067 x 800.
    const double factor =
        std::min(1.0, std::max(static_cast<double>(cover.width()) / size.width(),
                               static_cast<double>(cover.height()) / size.height()));
    // Taking off 1e-9 keeps a rounding error just above a whole number from adding a pixel.
    return QSize(std::max(1, static_cast<int>(std::ceil(size.width() * factor - 1e-9))),
                 std::max(1, static_cast<int>(std::ceil(size.height() * factor - 1e-9))));
}

Picture::Picture(QImage bitmap) : m_pixelSize(bitmap.size()), m_image(std::move(bitmap)) {}

Picture::Picture(QSize pixelSize, Decoder decoder, QImage reduced)
    : m_pixelSize(pixelSize), m_decoder(std::move(decoder)), m_reduced(std::move(reduced)) {}

std::int32_t Picture::Width() const {
    return PixelsToHiMetric(m_pixelSize.width());
}

std::int32_t Picture::Height() const {
    return PixelsToHiMetric(m_pixelSize.height());
}

const QImage& Picture::Image() const {
    if (m_image.isNull() && m_decoder) {
        QImage full;
        try {
            full = m_decoder(QSize());
        } catch (const std::bad_alloc&) {
            throw Error(ErrorNumber::InvalidPicture);
        }
        if (full.isNull() || full.size() != m_pixelSize)
            throw Error(ErrorNumber::InvalidPicture);
        m_image = std::move(full);
    }
    return m_image;
}

void Picture::ReleaseFullImage() {
    // Without a decoder the bitmap could not be made again.
    if (m_decoder)
        m_image = QImage();
}

void Picture::KeepEncodedOriginal(EncodedPicture original) {
    // Both sizes are upright ones, so a quarter-turned original is compared with its sides
    // swapped.
    if (original.uprightSize() == m_pixelSize)
        m_original = std::move(original);
}

QImage Picture::ScaledCopy(QSize cover) const {
    const QSize target = CoveringSize(m_pixelSize, cover);
    QImage source;
    if (!m_reduced.isNull() && m_reduced.width() >= target.width() &&
        m_reduced.height() >= target.height())
        source = m_reduced;
    else if (m_image.isNull() && m_decoder)
        source = m_decoder(target); // a reduced decode is much cheaper than the full one
    // Reached with a full bitmap held, or after a failed reduced decode; Image() then throws if
    // the full decode fails too.
    if (source.isNull())
        source = Image();
    if (source.size() == target)
        return source;
    return source.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Picture::ScreenCopy(QSize cover, QByteArrayView screenIcc) const {
    const QSize target = CoveringSize(m_pixelSize, cover);
    if (m_colourDecoder && !screenIcc.isEmpty()) {
        QImage direct = m_colourDecoder(target, screenIcc);
        if (direct.size() == target)
            return direct;
        // A null result goes on to the route below instead.
        if (!direct.isNull())
            return direct.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    QImage copy = ScaledCopy(cover);
    ConvertColours(copy, Profile(), screenIcc);
    return copy;
}

} // namespace quorrel
