#include "platform/pictures/cmyk_jpeg.h"

#include "platform/pictures/lcms_handles.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <new>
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

// The decode itself, with libjpeg's error handling by setjmp: every object that lives across
// the jump is made before it, so none is skipped when libjpeg jumps back.
bool Decode(const QByteArray& file, cmsHPROFILE profile, cmsHPROFILE rgb, QSize size, QImage& image,
            std::vector<JSAMPLE>& row, LcmsTransform& transform) {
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
    // Adobe's files store their inks inverted (0 for full ink).
    const cmsUInt32Number input = info.saw_Adobe_marker ? TYPE_CMYK_8_REV : TYPE_CMYK_8;
    // A 32-bit pixel lies in memory as blue, green, red and a fourth byte, which stays opaque.
    transform.reset(cmsCreateTransform(profile, input, rgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0));
    image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    if (!transform || image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image.fill(Qt::white);
    try {
        row.resize(std::size_t(info.output_width) * 4);
    } catch (const std::bad_alloc&) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        cmsDoTransform(transform.get(), row.data(), image.scanLine(y), info.output_width);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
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
    std::vector<JSAMPLE> row;
    LcmsTransform transform;
    if (!Decode(file, inks.get(), rgb.get(), size, image, row, transform))
        return {};
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Upright(std::move(image), orientation);
}

} // namespace quorrel
