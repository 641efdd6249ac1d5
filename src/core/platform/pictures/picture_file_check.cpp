#include "platform/pictures/picture_file_check.h"

#include <cstdint>
#include <cstring>

namespace quorrel {
namespace {

// Little- and big-endian fields, read only after the caller has checked the bounds.
std::uint32_t Le16(QByteArrayView d, qsizetype at) {
    return std::uint32_t(std::uint8_t(d[at])) | std::uint32_t(std::uint8_t(d[at + 1])) << 8;
}
std::uint32_t Le32(QByteArrayView d, qsizetype at) {
    return Le16(d, at) | Le16(d, at + 2) << 16;
}
std::uint32_t Be16(QByteArrayView d, qsizetype at) {
    return std::uint32_t(std::uint8_t(d[at])) << 8 | std::uint32_t(std::uint8_t(d[at + 1]));
}
std::uint8_t Byte(QByteArrayView d, qsizetype at) {
    return std::uint8_t(d[at]);
}

// Walks run-length coded rows (RLE8 and RLE4 share their codes) from `at` and answers whether
// the end-of-bitmap code comes before the file ends.
bool RunLengthReachesEnd(QByteArrayView d, qsizetype at, bool fourBits) {
    while (at + 2 <= d.size()) {
        const std::uint8_t count = Byte(d, at);
        const std::uint8_t code = Byte(d, at + 1);
        at += 2;
        if (count != 0)
            continue; // a run: count pixels of one value
        if (code == 1)
            return true; // end of bitmap
        if (code == 0)
            continue; // end of line
        if (code == 2) {
            at += 2; // delta: two offset bytes
            continue;
        }
        // Absolute mode: `code` pixels follow, padded to a whole number of 16-bit words.
        const qsizetype bytes = fourBits ? (code + 1) / 2 : code;
        at += (bytes + 1) / 2 * 2;
    }
    return false;
}

} // namespace

bool IsCompleteBmp(QByteArrayView d) {
    constexpr qsizetype FileHeader = 14;
    if (d.size() < FileHeader + 4 || d[0] != 'B' || d[1] != 'M')
        return false;
    const std::uint32_t headerSize = Le32(d, FileHeader);
    if (headerSize < 12 || FileHeader + qsizetype(headerSize) > d.size())
        return false;
    std::int64_t width = 0, height = 0;
    std::uint32_t bitCount = 0, compression = 0;
    if (headerSize == 12) { // the old core header: 16-bit sizes
        width = Le16(d, FileHeader + 4);
        height = std::int16_t(Le16(d, FileHeader + 6));
        bitCount = Le16(d, FileHeader + 10);
    } else {
        if (headerSize < 40)
            return false;
        width = std::int32_t(Le32(d, FileHeader + 4));
        height = std::int32_t(Le32(d, FileHeader + 8));
        bitCount = Le16(d, FileHeader + 14);
        compression = Le32(d, FileHeader + 16);
    }
    const std::uint32_t offBits = Le32(d, 10);
    if (width <= 0 || height == 0 || offBits >= std::uint64_t(d.size()))
        return false;
    const std::int64_t rows = height < 0 ? -height : height;
    switch (compression) {
    case 1: // RLE8
    case 2: // RLE4
        return RunLengthReachesEnd(d, offBits, compression == 2);
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // alpha bit fields
        break;
    default:
        return true; // coded data (JPEG or PNG inside): its own reader judges it
    }
    const std::int64_t stride = (width * bitCount + 31) / 32 * 4;
    return stride > 0 && rows <= (std::int64_t(d.size()) - offBits) / stride;
}

bool IsCompleteGif(QByteArrayView d) {
    if (d.size() < 13 || std::memcmp(d.data(), "GIF", 3) != 0)
        return false;
    qsizetype at = 13;
    auto colourTable = [&](std::uint8_t flags) {
        if (flags & 0x80)
            at += 3 * (qsizetype(2) << (flags & 0x07));
    };
    // Skips data sub-blocks up to and including their zero-length terminator.
    auto subBlocks = [&] {
        while (at < d.size()) {
            const std::uint8_t length = Byte(d, at);
            at += 1 + length;
            if (length == 0)
                return at <= d.size();
        }
        return false;
    };
    colourTable(Byte(d, 10));
    while (at < d.size()) {
        const std::uint8_t introducer = Byte(d, at++);
        if (introducer == 0x21) { // extension: label, then sub-blocks
            ++at;
            if (!subBlocks())
                return false;
        } else if (introducer == 0x2C) { // the first image: descriptor, table, LZW data
            if (at + 9 > d.size())
                return false;
            const std::uint8_t flags = Byte(d, at + 8);
            at += 9;
            colourTable(flags);
            ++at; // the LZW minimum code size
            return at < d.size() && subBlocks();
        } else {
            return false; // the trailer before any image, or something that is no block
        }
    }
    return false;
}

bool IsCompleteJpeg(QByteArrayView d) {
    if (d.size() < 4 || Byte(d, 0) != 0xFF || Byte(d, 1) != 0xD8)
        return false;
    qsizetype at = 2;
    while (at < d.size()) {
        if (Byte(d, at) != 0xFF)
            return false;
        while (at < d.size() && Byte(d, at) == 0xFF)
            ++at; // fill bytes
        if (at >= d.size())
            return false;
        const std::uint8_t marker = Byte(d, at++);
        if (marker == 0xD9)
            return true; // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (at + 2 > d.size())
            return false;
        const qsizetype length = Be16(d, at);
        if (length < 2 || at + length > d.size())
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data after a start of scan: it runs to the next marker that is neither
        // a stuffed zero nor a restart marker.
        for (;;) {
            const auto* base = reinterpret_cast<const std::uint8_t*>(d.data());
            const void* ff = std::memchr(base + at, 0xFF, std::size_t(d.size() - at));
            if (!ff)
                return false;
            at = static_cast<const std::uint8_t*>(ff) - base;
            if (at + 1 >= d.size())
                return false;
            const std::uint8_t next = Byte(d, at + 1);
            if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
                at += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
    return false;
}

} // namespace quorrel
