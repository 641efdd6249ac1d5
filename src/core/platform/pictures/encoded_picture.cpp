#include "platform/pictures/encoded_picture.h"

#include <cstdint>
#include <cstring>

namespace quorrel {
namespace {

std::uint8_t Byte(const QByteArray& d, qsizetype at) {
    return std::uint8_t(d[at]);
}
int Be16(const QByteArray& d, qsizetype at) {
    return Byte(d, at) << 8 | Byte(d, at + 1);
}

// A marker segment's payload starts with this identifier.
bool Tagged(const QByteArray& d, qsizetype payload, qsizetype length, const char* tag,
            qsizetype tagLength) {
    return length >= tagLength && std::memcmp(d.constData() + payload, tag, tagLength) == 0;
}

} // namespace

EncodedPicture PdfReadyJpeg(const QByteArray& file, QImageIOHandler::Transformations orientation) {
    const QByteArray& d = file;
    if (d.size() < 4 || Byte(d, 0) != 0xFF || Byte(d, 1) != 0xD8)
        return {};
    EncodedPicture picture;
    bool jfif = false, frame = false;
    int adobeTransform = -1;
    QByteArray rgbIds; // the component identifiers of the frame
    // A turned picture's stream is built without its Exif segments; any other is the file.
    const bool turned = orientation != QImageIOHandler::TransformationNone;
    QByteArray kept = turned ? d.left(2) : QByteArray();
    qsizetype at = 2;
    // The segments up to the first scan; the scan and all after it go unchanged.
    for (;;) {
        if (at + 4 > d.size() || Byte(d, at) != 0xFF)
            return {};
        const qsizetype start = at;
        while (at < d.size() && Byte(d, at) == 0xFF)
            ++at; // fill bytes
        if (at + 3 > d.size())
            return {};
        const std::uint8_t marker = Byte(d, at++);
        const qsizetype length = Be16(d, at);
        if (length < 2 || at + length > d.size())
            return {};
        const qsizetype payload = at + 2, size = length - 2;
        at += length;
        if (marker == 0xDA) { // start of scan
            if (!frame)
                return {};
            if (turned)
                kept.append(d.mid(start));
            break;
        }
        if (marker == 0xE0 && Tagged(d, payload, size, "JFIF\0", 5))
            jfif = true;
        if (marker == 0xEE && Tagged(d, payload, size, "Adobe", 5) && size >= 12)
            adobeTransform = Byte(d, payload + 11);
        const bool exif = marker == 0xE1 && Tagged(d, payload, size, "Exif\0\0", 6);
        if (turned && !exif)
            kept.append(d.mid(start, at - start));
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!startOfFrame || frame)
            continue;
        // Baseline (C0) and progressive (C2) Huffman coding only.
        if ((marker != 0xC0 && marker != 0xC2) || size < 6)
            return {};
        const int precision = Byte(d, payload);
        picture.storedSize = QSize(Be16(d, payload + 3), Be16(d, payload + 1));
        picture.components = Byte(d, payload + 5);
        if (precision != 8 || picture.storedSize.isEmpty() ||
            (picture.components != 1 && picture.components != 3) ||
            size < 6 + 3 * picture.components)
            return {};
        for (int c = 0; c < picture.components; ++c)
            rgbIds.append(char(Byte(d, payload + 6 + 3 * c)));
        frame = true;
    }
    if (picture.components == 3) {
        // Readers take three components as YCbCr unless an Adobe segment says otherwise; the
        // decoder also takes the identifiers R, G, B to mean RGB when no JFIF segment is there.
        if (adobeTransform == 0 || (adobeTransform < 0 && !jfif && rgbIds == "RGB"))
            return {};
    }
    picture.jpeg = turned ? std::move(kept) : file;
    picture.orientation = orientation;
    return picture;
}

} // namespace quorrel
