#include "platform/pictures/jpeg_pixels.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// jerror.h after jpeglib.h, whose types it uses
#include <jerror.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>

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

void UseErrorHandler(jpeg_decompress_struct& info, JpegError& error) {
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.output_message = Silent;
}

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

bool IsInks(const jpeg_decompress_struct& info) {
    return info.num_components == 4 &&
           (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK);
}

// A libjpeg source of bytes that are still arriving: it hands libjpeg what has arrived, waits
// when it has had all of that, and ends the stream as libjpeg's memory source does (with a
// warning and an end-of-image marker) when no more will come.
struct ArrivingSource {
    jpeg_source_mgr manager; // first, so that libjpeg's pointer to it is one to this
    ArrivingBytes* bytes;
    qsizetype handed = 0;
};

constexpr JOCTET EndOfImage[2] = {0xFF, JPEG_EOI};

boolean FillArriving(j_decompress_ptr info) {
    auto* source = reinterpret_cast<ArrivingSource*>(info->src);
    const qsizetype arrived = source->bytes->WaitBeyond(source->handed);
    if (arrived <= source->handed) {
        WARNMS(info, JWRN_JPEG_EOF);
        source->manager.next_input_byte = EndOfImage;
        source->manager.bytes_in_buffer = sizeof EndOfImage;
        return TRUE;
    }
    source->manager.next_input_byte =
        reinterpret_cast<const JOCTET*>(source->bytes->data()) + source->handed;
    source->manager.bytes_in_buffer = std::size_t(arrived - source->handed);
    source->handed = arrived;
    return TRUE;
}

void SkipArriving(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = *info->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        FillArriving(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= std::size_t(count);
}

void Nothing(j_decompress_ptr) {}

// Where libjpeg reads from: bytes in memory, or bytes still arriving.
struct Source {
    QByteArrayView memory;
    ArrivingBytes* arriving = nullptr;
};

// Reads the header, and with `pixels` decodes the picture at the scale for `cover` into them.
// libjpeg's error handling is by setjmp: every object that lives across the jump is made before
// it (header and pixels are the caller's), so none is skipped when libjpeg jumps back.
bool Read(const Source& from, QSize cover, JpegHeader& header, JpegPixels* pixels) {
    jpeg_decompress_struct info{};
    JpegError error{};
    ArrivingSource arriving{};
    UseErrorHandler(info, error);
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    if (from.arriving) {
        arriving.bytes = from.arriving;
        arriving.manager.init_source = Nothing;
        arriving.manager.fill_input_buffer = FillArriving;
        arriving.manager.skip_input_data = SkipArriving;
        arriving.manager.resync_to_restart = jpeg_resync_to_restart;
        arriving.manager.term_source = Nothing;
        info.src = &arriving.manager;
    } else {
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(from.memory.data()),
                     static_cast<unsigned long>(from.memory.size()));
    }
    jpeg_read_header(&info, TRUE);
    header.stored = QSize(int(info.image_width), int(info.image_height));
    header.components = info.num_components;
    if (pixels) {
        pixels->inks = IsInks(info);
        if (pixels->inks)
            info.out_color_space = JCS_CMYK; // YCCK too becomes its inks
        else if (info.num_components == 1 || info.num_components == 3)
            info.out_color_space = JCS_EXT_BGRX; // a 32-bit pixel's bytes, the fourth 0xFF
        else
            std::longjmp(error.jump, 1);
        ChooseScale(info, cover);
        jpeg_start_decompress(&info);
        pixels->adobe = info.saw_Adobe_marker != 0;
        QImage& image = pixels->image;
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
        if (image.isNull())
            std::longjmp(error.jump, 1);
        // Every row is written: a stream that ends early gives grey rows, an error no image.
        constexpr JDIMENSION MostRows = 16;
        std::array<JSAMPROW, MostRows> rows{};
        while (info.output_scanline < info.output_height) {
            const JDIMENSION count = std::min(MostRows, info.output_height - info.output_scanline);
            for (JDIMENSION r = 0; r < count; ++r)
                rows[r] = image.scanLine(int(info.output_scanline + r));
            jpeg_read_scanlines(&info, rows.data(), count);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return true;
}

std::uint8_t At(QByteArrayView d, qsizetype at) {
    return static_cast<std::uint8_t>(d[at]);
}

std::uint16_t Be16(QByteArrayView d, qsizetype at) {
    return std::uint16_t(At(d, at) << 8 | At(d, at + 1));
}

// An Exif segment's TIFF structure: its IFDs in turn (at most ten, as a camera writes no more
// than five), for the orientation tag's value; 0 when there is none.
int TiffOrientation(QByteArrayView tiff) {
    if (tiff.size() < 8)
        return 0;
    const bool little = tiff.startsWith("II*\0");
    if (!little && !tiff.startsWith(QByteArrayView("MM\0*", 4)))
        return 0;
    const auto u16 = [&](qsizetype at) -> std::uint32_t {
        return little ? std::uint32_t(At(tiff, at) | At(tiff, at + 1) << 8) : Be16(tiff, at);
    };
    const auto u32 = [&](qsizetype at) -> std::uint32_t {
        return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2);
    };
    constexpr int MostIfds = 10;
    constexpr std::uint32_t OrientationTag = 0x0112;
    std::uint32_t ifd = u32(4);
    for (int n = 0; n < MostIfds && ifd >= 8 && ifd + 2 <= std::uint32_t(tiff.size()); ++n) {
        const std::uint32_t count = u16(ifd);
        const std::uint32_t end = ifd + 2 + count * 12;
        if (end + 4 > std::uint32_t(tiff.size()))
            return 0;
        for (std::uint32_t entry = ifd + 2; entry < end; entry += 12)
            if (u16(entry) == OrientationTag)
                return int(u16(entry + 8));
        ifd = u32(end);
    }
    return 0;
}

} // namespace

JpegHeader ReadJpegHeader(QByteArrayView file) {
    JpegHeader header;
    if (!Read({file}, QSize(), header, nullptr))
        return {};
    return header;
}

JpegHeader ReadJpegHeader(ArrivingBytes& file) {
    JpegHeader header;
    if (!Read({{}, &file}, QSize(), header, nullptr))
        return {};
    return header;
}

namespace {

JpegPixels DecodePixels(const Source& from, QSize cover) {
    JpegHeader header;
    JpegPixels pixels;
    try {
        if (Read(from, cover, header, &pixels))
            return pixels;
        return {};
    } catch (const std::bad_alloc&) {
        return {}; // no memory for the pixels: the load decodes them itself
    }
}

} // namespace

JpegPixels DecodeJpegPixels(QByteArrayView file, QSize cover) {
    return DecodePixels({file}, cover);
}

JpegPixels DecodeJpegPixels(ArrivingBytes& file, QSize cover) {
    return DecodePixels({{}, &file}, cover);
}

QImageIOHandler::Transformations JpegOrientation(QByteArrayView d) {
    // The segments before the first scan; the first Exif one holds the tag.
    if (d.size() < 4 || At(d, 0) != 0xFF || At(d, 1) != 0xD8)
        return QImageIOHandler::TransformationNone;
    int orientation = 0;
    for (qsizetype at = 2; at + 4 <= d.size() && At(d, at) == 0xFF;) {
        const std::uint8_t marker = At(d, at + 1);
        if (marker == 0xFF) {
            ++at; // a fill byte
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qsizetype length = Be16(d, at + 2);
        if (length < 2 || at + 2 + length > d.size())
            break;
        const QByteArrayView payload = d.sliced(at + 4, length - 2);
        if (marker == 0xE1 && payload.startsWith(QByteArrayView("Exif\0\0", 6))) {
            orientation = TiffOrientation(payload.sliced(6));
            break;
        }
        at += 2 + length;
    }
    using T = QImageIOHandler::Transformation;
    static constexpr std::array<T, 8> byTag = {QImageIOHandler::TransformationNone,
                                               QImageIOHandler::TransformationMirror,
                                               QImageIOHandler::TransformationRotate180,
                                               QImageIOHandler::TransformationFlip,
                                               QImageIOHandler::TransformationFlipAndRotate90,
                                               QImageIOHandler::TransformationRotate90,
                                               QImageIOHandler::TransformationMirrorAndRotate90,
                                               QImageIOHandler::TransformationRotate270};
    if (orientation < 1 || orientation > 8)
        return QImageIOHandler::TransformationNone;
    return byTag[std::size_t(orientation - 1)];
}

QImage ScaledUpright(QImage image, QSize size, QImageIOHandler::Transformations orientation) {
    if (!size.isEmpty() && image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool mirror = orientation.testFlag(QImageIOHandler::TransformationMirror);
    const bool flip = orientation.testFlag(QImageIOHandler::TransformationFlip);
    if (mirror || flip)
        image = image.mirrored(mirror, flip);
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace quorrel
