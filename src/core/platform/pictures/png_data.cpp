#include "platform/pictures/encoded_picture.h"

#include <cstdint>
#include <cstring>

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

} // namespace

EncodedPicture PdfReadyPng(const QByteArray& file) {
    static const char Signature[] = "\x89PNG\r\n\x1A\n";
    if (file.size() < 8 + 25 || std::memcmp(file.constData(), Signature, 8) != 0)
        return {};
    EncodedPicture picture;
    int colourType = -1;
    bool idatSeen = false, idatEnded = false;
    for (qsizetype at = 8;;) {
        if (at + 12 > file.size())
            return {};
        const std::uint32_t length = Be32(file, at);
        if (length > std::uint32_t(file.size() - at - 12))
            return {};
        const QByteArray type = file.mid(at + 4, 4);
        const qsizetype data = at + 8;
        at = data + qsizetype(length) + 4; // after the chunk's CRC
        if (colourType < 0) {
            // IHDR comes first: size, depth, colour type, compression, filter, interlace.
            if (type != "IHDR" || length != 13)
                return {};
            picture.storedSize = QSize(int(Be32(file, data)), int(Be32(file, data + 4)));
            picture.bits = std::uint8_t(file[data + 8]);
            colourType = std::uint8_t(file[data + 9]);
            if (picture.storedSize.width() <= 0 || picture.storedSize.height() <= 0 ||
                !Allowed(colourType, picture.bits, picture.components) || file[data + 10] != 0 ||
                file[data + 11] != 0 || file[data + 12] != 0)
                return {};
            continue;
        }
        if (type == "IDAT") {
            if (idatEnded)
                return {}; // image data in pieces apart
            idatSeen = true;
            picture.flate.append(file.constData() + data, length);
            continue;
        }
        idatEnded = idatSeen;
        if (type == "IEND")
            break;
        if (type == "PLTE")
            picture.palette = file.mid(data, length);
        if (type == "tRNS" || type == "iCCP" || type == "gAMA" || type == "cHRM")
            return {};
    }
    const qsizetype entries = picture.palette.size() / 3;
    if (!idatSeen || (colourType == 3 && (picture.palette.size() % 3 != 0 || entries == 0 ||
                                          entries > (qsizetype(1) << picture.bits))))
        return {};
    if (colourType != 3)
        picture.palette.clear();
    return picture;
}

} // namespace quorrel
