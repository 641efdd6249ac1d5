#include "platform/pictures/cmyk_jpeg.h"

#include "platform/pictures/lcms_handles.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace quorrel {
namespace {

// libjpeg's error handler jumps back here instead of ending the program.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void Silent(j_common_ptr) {}

// The largest reduction of libjpeg's scaling (M/8) that still covers the size.
void ChooseScale(jpeg_decompress_struct& info, QSize size) {
    if (size.isEmpty())
        return;
    info.scale_denom = 8;
    for (unsigned m = 1; m <= 8; ++m) {
        info.scale_num = m;
        jpeg_calc_output_dimensions(&info);
        if (int(info.output_width) >= size.width() && int(info.output_height) >= size.height())
            return;
    }
}

// Decodes the inks into the image, four bytes a pixel (C, M, Y, K) in each 32-bit pixel's place;
// `adobe`: the file has an Adobe segment. libjpeg's error handling is by setjmp: every object
// that lives across the jump is made before it, so none is skipped when libjpeg jumps back.
bool DecodeInks(const QByteArray& file, QSize size, QImage& image, bool& adobe) {
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.output_message = Silent;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (info.num_components != 4 ||
        (info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_CMYK; // YCCK too becomes its inks
    ChooseScale(info, size);
    jpeg_start_decompress(&info);
    adobe = info.saw_Adobe_marker != 0;
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.fill(Qt::white);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {image.scanLine(int(info.output_scanline))};
        jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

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

// The stored picture turned upright: mirror and flip first, then a quarter turn clockwise.
QImage Upright(QImage image, QImageIOHandler::Transformations orientation) {
    const bool mirror = orientation.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = orientation.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = image.mirrored(mirror, flip);
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

QImage DecodeCmykJpeg(const QByteArray& file, const ColourProfile& profile, QSize size,
                      QImageIOHandler::Transformations orientation, QByteArrayView into) {
    if (profile.model() != ColourModel::Cmyk)
        return {};
    const LcmsProfile inks(
        cmsOpenProfileFromMem(profile.icc().constData(), cmsUInt32Number(profile.icc().size())));
    const LcmsProfile rgb(into.isEmpty()
                              ? cmsCreate_sRGBProfile()
                              : cmsOpenProfileFromMem(into.data(), cmsUInt32Number(into.size())));
    if (!inks || !rgb || cmsGetColorSpace(rgb.get()) != cmsSigRgbData)
        return {};
    QImage image;
    bool adobe = false;
    if (!DecodeInks(file, size, image, adobe))
        return {};
    // Adobe's files store their inks inverted (0 for full ink).
    const LcmsTransform transform(
        cmsCreateTransform(inks.get(), adobe ? TYPE_CMYK_8_REV : TYPE_CMYK_8, rgb.get(),
                           TYPE_BGRA_8, INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE));
    if (!transform)
        return {};
    ConvertInks(transform.get(), image);
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Upright(std::move(image), orientation);
}

} // namespace quorrel
