#include "platform/pictures/cmyk_jpeg.h"

#include "platform/pictures/lcms_handles.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace quorrel {
namespace {

// Converts the inks into colours in place, rows [from, to) of `width` pixels, `stride` bytes
// apart: blue, green, red and an opaque fourth byte.
void ConvertRows(cmsHTRANSFORM transform, uchar* bits, qsizetype stride, int width, int from,
                 int to) {
    for (int y = from; y < to; ++y) {
        uchar* row = bits + y * stride;
        cmsDoTransform(transform, row, row, cmsUInt32Number(width));
        for (int x = 0; x < width; ++x)
            row[4 * x + 3] = 0xFF;
    }
}

// The conversion is most of the work (every pixel through the profile's four-dimensional
// table), so bands of rows go through it side by side; the transform, made without Little
// CMS's one-pixel cache, may be shared between threads, and the rows are reached through one
// pointer taken before they start.
void ConvertInks(cmsHTRANSFORM transform, QImage& image) {
    constexpr int RowsForAThread = 256;
    const int width = image.width(), height = image.height();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int threads = std::clamp(
        std::min(int(std::thread::hardware_concurrency()), height / RowsForAThread), 1, 8);
    const int band = (height + threads - 1) / threads;
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(threads));
    for (int t = 1; t < threads; ++t) {
        const int from = t * band, to = std::min(height, from + band);
        try {
            workers.emplace_back(ConvertRows, transform, bits, stride, width, from, to);
        } catch (const std::system_error&) {
            ConvertRows(transform, bits, stride, width, from, to); // no thread: here, then
        }
    }
    ConvertRows(transform, bits, stride, width, 0, std::min(height, band));
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace

QImage DecodeCmykJpeg(const QByteArray& file, const ColourProfile& profile, QSize size,
                      QImageIOHandler::Transformations orientation, QByteArrayView into) {
    if (profile.model() != ColourModel::Cmyk)
        return {};
    return ConvertCmykPixels(DecodeJpegPixels(file, size), profile, size, orientation, into);
}

QImage ConvertCmykPixels(JpegPixels pixels, const ColourProfile& profile, QSize size,
                         QImageIOHandler::Transformations orientation, QByteArrayView into) {
    if (profile.model() != ColourModel::Cmyk || !pixels.inks || pixels.image.isNull())
        return {};
    const LcmsProfile inks(
        cmsOpenProfileFromMem(profile.icc().constData(), cmsUInt32Number(profile.icc().size())));
    const LcmsProfile rgb(into.isEmpty()
                              ? cmsCreate_sRGBProfile()
                              : cmsOpenProfileFromMem(into.data(), cmsUInt32Number(into.size())));
    if (!inks || !rgb || cmsGetColorSpace(rgb.get()) != cmsSigRgbData)
        return {};
    // Adobe's files store their inks inverted (0 for full ink).
    const LcmsTransform transform(
        cmsCreateTransform(inks.get(), pixels.adobe ? TYPE_CMYK_8_REV : TYPE_CMYK_8, rgb.get(),
                           TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform)
        return {};
    QImage image = std::move(pixels.image);
    ConvertInks(transform.get(), image);
    return ScaledUpright(std::move(image), size, orientation);
}

} // namespace quorrel
