#include "platform/pictures/encoded_picture.h"

#include "platform/pictures/png_colour.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace quorrel {
namespace {

std::uint32_t Be32(const QByteArray& d, qsizetype at) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(d.constData() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// The bit depths a colour type allows, and its samples a pixel.
bool Allowed(int colourType, int bits, int& components) {
    switch (colourType) {
    case 0: // grey
        components = 1;
        return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16;
    case 2: // RGB
        components = 3;
        return bits == 8 || bits == 16;
    case 3: // palette
        components = 1;
        return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    default: // with alpha
        return false;
    }
}

// The CRC-32 of a chunk's type and data, as the chunk's last four bytes must give it. zlib's
// crc32 takes at most 4 GiB a call; a chunk is shorter than 2 GiB.
std::uint32_t ChunkCrc(const QByteArray& file, qsizetype typeAt, std::uint32_t length) {
    const auto* bytes = reinterpret_cast<const Bytef*>(file.constData() + typeAt);
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes, uInt(length) + 4));
}

// Four ASCII letters, as every chunk type is.
bool ChunkType(const QByteArray& type) {
    for (const char c : type)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// The two bytes that begin a zlib stream: deflate with a window of at most 32 KiB, no preset
// dictionary, and a check that the two make a multiple of 31.
bool ZlibHeader(const QByteArray& data) {
    if (data.size() < 2)
        return false;
    const auto cmf = std::uint8_t(data[0]), flg = std::uint8_t(data[1]);
    return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && (flg & 0x20) == 0 && (cmf * 256 + flg) % 31 == 0;
}

} // namespace

PngImageData ReadPngImageData(QByteArray file) {
    using Kind = PngImageData::Kind;
    static const char Signature[] = "\x89PNG\r\n\x1A\n";
    if (file.size() < 8 || std::memcmp(file.constData(), Signature, 8) != 0)
        return {};
    PngImageData result;
    EncodedPicture& picture = result.encoded;
    int colourType = -1;
    bool idatSeen = false, idatEnded = false, other = false;
    // Where the image data lies: (offset, length) of each IDAT chunk's data.
    std::vector<std::pair<qsizetype, qsizetype>> idat;
    auto damaged = [&other] {
        PngImageData answer;
        answer.kind = other ? Kind::Other : Kind::Damaged;
        return answer;
    };
    for (qsizetype at = 8;;) {
        // Every chunk lies wholly inside the file, and its CRC is the one of its bytes.
        if (at + 12 > file.size())
            return damaged();
        const std::uint32_t length = Be32(file, at);
        if (length > 0x7FFFFFFFu || length > std::uint64_t(file.size() - at - 12))
            return damaged();
        const QByteArray type = file.mid(at + 4, 4);
        const qsizetype data = at + 8;
        if (!ChunkType(type) || ChunkCrc(file, at + 4, length) != Be32(file, data + length))
            return damaged();
        at = data + qsizetype(length) + 4; // after the chunk's CRC
        if (colourType < 0) {
            // IHDR comes first: size, depth, colour type, compression, filter, interlace.
            if (type != "IHDR" || length != 13)
                return damaged();
            picture.storedSize = QSize(int(Be32(file, data)), int(Be32(file, data + 4)));
            picture.bits = std::uint8_t(file[data + 8]);
            colourType = std::uint8_t(file[data + 9]);
            if (picture.storedSize.width() <= 0 || picture.storedSize.height() <= 0 ||
                !Allowed(colourType, picture.bits, picture.components) || file[data + 10] != 0 ||
                file[data + 11] != 0 || file[data + 12] != 0)
                return {}; // a kind the plug-in decodes, or refuses
            continue;
        }
        if (type == "IDAT") {
            if (idatEnded)
                return damaged(); // image data in pieces apart
            idatSeen = true;
            idat.emplace_back(data, qsizetype(length));
            continue;
        }
        idatEnded = idatSeen;
        if (type == "IEND")
            break;
        if (type == "IHDR")
            return damaged();
        if (type == "PLTE")
            picture.palette = file.mid(data, length);
        // Transparency, which a decoder lays on paper, and critical chunks nothing here knows.
        if (type == "tRNS" || (type != "PLTE" && type[0] >= 'A' && type[0] <= 'Z'))
            other = true;
    }
    if (!idatSeen)
        return damaged();
    if (!other) {
        result.colour = PngFileColour(file);
        picture.profile = result.colour.profile;
    }
    // The image data, joined where the file's bytes were (each piece moves towards the front),
    // so that a large file is never held twice.
    qsizetype joined = 0;
    for (const auto& [from, length] : idat) {
        std::memmove(file.data() + joined, file.constData() + from, std::size_t(length));
        joined += length;
    }
    file.truncate(joined);
    picture.flate = std::move(file);
    if (!ZlibHeader(picture.flate))
        return damaged();
    // With a colour profile, a palette and 16-bit samples take the pixel path: it writes every
    // profiled picture as 8-bit samples of the profile's own space. (Ghostscript, which many
    // print queues render with, shows 16-bit samples of an ICC-based space up to 15 levels
    // off, where poppler and Little CMS agree.)
    const bool profiled = !picture.profile.isNull();
    const qsizetype entries = picture.palette.size() / 3;
    if (other || (profiled && (colourType == 3 || picture.bits == 16)) ||
        (colourType == 3 && (picture.palette.size() % 3 != 0 || entries == 0 ||
                             entries > (qsizetype(1) << picture.bits))))
        return {};
    if (colourType != 3)
        picture.palette.clear();
    result.kind = Kind::AsItIs;
    return result;
}

EncodedPicture PdfReadyPng(QByteArray file) {
    PngImageData png = ReadPngImageData(std::move(file));
    return png.kind == PngImageData::Kind::AsItIs ? std::move(png.encoded) : EncodedPicture();
}

} // namespace quorrel
