#include "platform/pictures/encoded_picture.h"

#include <cstdint>
#include <cstring>
#include <map>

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

struct Segment {
    std::uint8_t marker = 0;
    qsizetype start = 0;   // its first fill or marker byte
    qsizetype payload = 0; // after the marker and the length
    qsizetype size = 0;    // of the payload
    qsizetype end = 0;     // the first byte after it
};

// Calls visit(segment) for every marker segment from the start of the file up to and with the
// first scan's header, until visit answers false. False when the segments are broken before
// visit had enough.
template <class Visit> bool WalkSegments(const QByteArray& d, Visit visit) {
    if (d.size() < 4 || Byte(d, 0) != 0xFF || Byte(d, 1) != 0xD8)
        return false;
    qsizetype at = 2;
    for (;;) {
        if (at + 4 > d.size() || Byte(d, at) != 0xFF)
            return false;
        Segment s;
        s.start = at;
        while (at < d.size() && Byte(d, at) == 0xFF)
            ++at; // fill bytes
        if (at + 3 > d.size())
            return false;
        s.marker = Byte(d, at++);
        const qsizetype length = Be16(d, at);
        if (length < 2 || at + length > d.size())
            return false;
        s.payload = at + 2;
        s.size = length - 2;
        at += length;
        s.end = at;
        if (!visit(s) || s.marker == 0xDA) // the start of scan ends the headers
            return true;
    }
}

bool StartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// An APP2 segment's identifier for a part of an ICC profile; a sequence number (from 1) and
// the number of parts follow it.
constexpr char IccTag[] = "ICC_PROFILE";
constexpr qsizetype IccTagLength = sizeof IccTag; // with its NUL

} // namespace

JpegColourInfo ReadJpegColour(const QByteArray& file) {
    JpegColourInfo info;
    std::map<int, QByteArray> parts;
    int count = 0;
    bool partsAgree = true;
    const bool whole = WalkSegments(file, [&](const Segment& s) {
        if (s.marker == 0xE2 && Tagged(file, s.payload, s.size, IccTag, IccTagLength) &&
            s.size >= IccTagLength + 2) {
            const int sequence = Byte(file, s.payload + IccTagLength);
            const int parts_ = Byte(file, s.payload + IccTagLength + 1);
            if (count == 0)
                count = parts_;
            if (parts_ != count || sequence < 1 || sequence > count || parts.count(sequence))
                partsAgree = false;
            parts[sequence] = file.mid(s.payload + IccTagLength + 2, s.size - IccTagLength - 2);
        }
        if (s.marker == 0xEE && Tagged(file, s.payload, s.size, "Adobe", 5))
            info.adobe = true;
        if (StartOfFrame(s.marker) && info.components == 0 && s.size >= 6)
            info.components = Byte(file, s.payload + 5);
        return true;
    });
    if (parts.empty())
        return info;
    if (!whole || !partsAgree || int(parts.size()) != count) {
        info.colour.ignored =
            QStringLiteral("the JPEG file's ICC profile is incomplete (%1 of %2 parts)")
                .arg(parts.size())
                .arg(count);
        return info;
    }
    QByteArray icc;
    for (const auto& [sequence, part] : parts)
        icc += part;
    info.colour = ColourOfSamples(icc, info.components);
    return info;
}

EncodedPicture PdfReadyJpeg(const QByteArray& file, QImageIOHandler::Transformations orientation) {
    const QByteArray& d = file;
    EncodedPicture picture;
    bool jfif = false, frame = false, usable = true;
    int adobeTransform = -1;
    QByteArray rgbIds; // the component identifiers of the frame
    // A turned picture's stream is built without its Exif segments; any other is the file.
    const bool turned = orientation != QImageIOHandler::TransformationNone;
    QByteArray kept = turned ? d.left(2) : QByteArray();
    const bool whole = WalkSegments(d, [&](const Segment& s) {
        if (s.marker == 0xDA) { // start of scan: it and all after it go unchanged
            usable = frame;
            if (turned)
                kept.append(d.mid(s.start));
            return false;
        }
        if (s.marker == 0xE0 && Tagged(d, s.payload, s.size, "JFIF\0", 5))
            jfif = true;
        if (s.marker == 0xEE && Tagged(d, s.payload, s.size, "Adobe", 5) && s.size >= 12)
            adobeTransform = Byte(d, s.payload + 11);
        const bool exif = s.marker == 0xE1 && Tagged(d, s.payload, s.size, "Exif\0\0", 6);
        if (turned && !exif)
            kept.append(d.mid(s.start, s.end - s.start));
        if (!StartOfFrame(s.marker) || frame)
            return true;
        // Baseline (C0) and progressive (C2) Huffman coding only.
        const qsizetype payload = s.payload, size = s.size;
        if ((s.marker != 0xC0 && s.marker != 0xC2) || size < 6) {
            usable = false;
            return false;
        }
        const int precision = Byte(d, payload);
        picture.storedSize = QSize(Be16(d, payload + 3), Be16(d, payload + 1));
        picture.components = Byte(d, payload + 5);
        if (precision != 8 || picture.storedSize.isEmpty() ||
            (picture.components != 1 && picture.components != 3 && picture.components != 4) ||
            size < 6 + 3 * picture.components) {
            usable = false;
            return false;
        }
        for (int c = 0; c < picture.components; ++c)
            rgbIds.append(char(Byte(d, payload + 6 + 3 * c)));
        frame = true;
        return true;
    });
    if (!whole || !usable || !frame)
        return {};
    if (picture.components == 3) {
        // Readers take three components as YCbCr unless an Adobe segment says otherwise; the
        // decoder also takes the identifiers R, G, B to mean RGB when no JFIF segment is there.
        if (adobeTransform == 0 || (adobeTransform < 0 && !jfif && rgbIds == "RGB"))
            return {};
    }
    const JpegColourInfo colour = ReadJpegColour(file);
    picture.profile = colour.colour.profile;
    if (picture.components == 4) {
        // CMYK goes in as it is only with its own profile, which says what its inks look like;
        // readers then take it as the profile says.
        if (picture.profile.isNull())
            return {};
        // Adobe's CMYK files store their samples inverted (0 for full ink).
        picture.inverted = colour.adobe;
    }
    if (turned)
        picture.jpeg = std::move(kept);
    else
        picture.jpeg = file;
    picture.orientation = orientation;
    return picture;
}

} // namespace quorrel
