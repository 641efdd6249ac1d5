#include "platform/pictures/picture_file.h"

#include "common/error_numbers.h"
#include "platform/pictures/cmyk_jpeg.h"
#include "platform/pictures/dib.h"
#include "platform/pictures/picture_file_check.h"
#include "platform/system/error.h"
#include "platform/system/file_system.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <unistd.h>
#include <utility>

namespace quorrel {
namespace {

constexpr std::int64_t Mebibyte = 1024 * 1024;

// Every picture is held with four bytes a pixel (the screen's depth).
constexpr std::int64_t BytesPerPixel = 4;

[[noreturn]] void InvalidPicture() {
    throw Error(ErrorNumber::InvalidPicture);
}

// Raises Qt's own limit (128 MB by default, too little for a 100-megapixel photo) to ours.
void ApplyAllocationLimit() {
    static const bool applied = [] {
        const std::int64_t megabytes = PictureMemoryLimit() / Mebibyte;
        QImageReader::setAllocationLimit(
            static_cast<int>(std::min<std::int64_t>(megabytes, std::numeric_limits<int>::max())));
        return true;
    }();
    (void)applied;
}

bool IsComplete(QByteArrayView data, const QByteArray& format) {
    if (format == "bmp")
        return IsCompleteBmp(data);
    if (format == "gif")
        return IsCompleteGif(data);
    if (format == "jpeg")
        return IsCompleteJpeg(data);
    return false; // any other format is not the platform loader's
}

// What decodes a file: Qt's reader, or for a CMYK JPEG with a profile of its own, libjpeg
// and Little CMS from that profile (Qt's reader would guess at the inks' colours).
struct Decoding {
    QByteArray format;
    ColourProfile inks;
    QImageIOHandler::Transformations orientation;
};

// One decoding of the bytes; size: the size to scale to (in the file's own orientation), or
// empty for the full picture; ahead: the JPEG's pixels at libjpeg's scale for that size,
// decoded already (null: decoded here). A null image when the decoder fails.
QImage Decode(const QByteArray& data, const Decoding& decoding, QSize size,
              const JpegPixels* ahead = nullptr) {
    // A JPEG at a reduced size, and a CMYK JPEG with a profile of its own, are libjpeg's own
    // (which scales while it decodes). Should libjpeg or Little CMS fail where Qt's reader does
    // not, the picture still shows, with a CMYK file's inks as Qt's reader guesses them.
    const bool cmyk = !decoding.inks.isNull();
    // (A four-component file without a profile goes to Qt's reader at once.)
    const bool libjpeg =
        cmyk || (!size.isEmpty() && (ahead || ReadJpegHeader(data).components != 4));
    if (decoding.format == "jpeg" && libjpeg) {
        const JpegPixels pixels = ahead ? *ahead : DecodeJpegPixels(data, size);
        QImage image = cmyk ? ConvertCmykPixels(pixels, decoding.inks, size, decoding.orientation)
                       : pixels.inks || pixels.image.isNull()
                           ? QImage()
                           : ScaledUpright(pixels.image, size, decoding.orientation);
        if (!image.isNull())
            return image;
    }
    const QByteArray& format = decoding.format;
    QByteArray bytes = data; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!size.isEmpty())
        reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // The screen's depth: 32 bits a pixel, no transparency (a GIF's transparent pixels are
    // white, as on paper).
    if (image.format() != QImage::Format_RGB32) {
        if (image.hasAlphaChannel())
            return OnWhitePaper(image, QImage::Format_RGB32);
        image.convertTo(QImage::Format_RGB32);
    }
    return image;
}

// The colour space of a BMP file's pixels (its version 5 header's profile) or of a JPEG
// file's (its APP2 profile). A CMYK profile describes the file's own samples, which only the
// file's stream keeps: it goes into `inks`, and the decoded pixels are sRGB.
PictureColour FileColour(const QByteArray& data, const QByteArray& format, ColourProfile& inks) {
    constexpr qsizetype FileHeaderSize = 14; // BITMAPFILEHEADER, before the bitmap's header
    if (format == "bmp" && data.size() > FileHeaderSize)
        return DibColour(reinterpret_cast<const std::uint8_t*>(data.constData()) + FileHeaderSize,
                         std::size_t(data.size() - FileHeaderSize));
    if (format == "jpeg") {
        JpegColourInfo info = ReadJpegColour(data);
        if (info.colour.profile.model() == ColourModel::Cmyk)
            inks = std::exchange(info.colour.profile, ColourProfile());
        return info.colour;
    }
    return {};
}

std::shared_ptr<Picture> LoadFile(const QString& path, QSize preview);
std::shared_ptr<Picture> LoadData(QByteArray data, QSize preview, const JpegPixelsAhead& ahead);

} // namespace

std::int64_t PictureMemoryLimit() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const std::int64_t physical =
        pages > 0 && pageSize > 0 ? std::int64_t(pages) * pageSize : 2048 * Mebibyte;
    return std::clamp<std::int64_t>(physical / 2, 512 * Mebibyte, 4096 * Mebibyte);
}

bool FitsPictureMemory(QSize size) {
    return std::int64_t(size.width()) * size.height() * BytesPerPixel <= PictureMemoryLimit();
}

std::shared_ptr<Picture> LoadPictureFile(const QString& path, QSize preview) {
    try {
        return LoadFile(path, preview);
    } catch (const std::bad_alloc&) {
        InvalidPicture(); // past what memory allows
    }
}

std::shared_ptr<Picture> LoadPictureData(QByteArray data, QSize preview) {
    return LoadPictureData(std::move(data), preview, JpegPixelsAhead());
}

std::shared_ptr<Picture> LoadPictureData(QByteArray data, QSize preview,
                                         const JpegPixelsAhead& ahead) {
    try {
        return LoadData(std::move(data), preview, ahead);
    } catch (const std::bad_alloc&) {
        InvalidPicture();
    }
}

namespace {

std::shared_ptr<Picture> LoadFile(const QString& path, QSize preview) {
    QFile file;
    if (!OpenForReading(file, path))
        throw Error(ErrorNumber::PathFileAccess);
    // A file larger than any picture we could hold is no picture for us; reading it all in
    // would only exhaust memory.
    if (file.size() > PictureMemoryLimit())
        InvalidPicture();
    QByteArray data = file.readAll();
    if (data.size() != file.size())
        throw Error(ErrorNumber::PathFileAccess);
    return LoadData(std::move(data), preview, JpegPixelsAhead());
}

std::shared_ptr<Picture> LoadData(QByteArray data, QSize preview, const JpegPixelsAhead& ahead) {
    ApplyAllocationLimit();
    QByteArray format;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        format = QImageReader::imageFormat(&buffer);
    }
    if (!IsComplete(data, format))
        InvalidPicture();

    QSize stored; // the size in the file's own orientation
    QImageIOHandler::Transformations orientation;
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        reader.setDecideFormatFromContent(false);
        reader.setAutoTransform(true);
        stored = reader.size();
        orientation = reader.transformation();
    }
    const bool turned = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    if (stored.isEmpty())
        InvalidPicture();
    if (!FitsPictureMemory(stored))
        InvalidPicture();
    const QSize upright = turned ? stored.transposed() : stored;
    // A JPEG file's bytes go along, for a printer that can take them as they are.
    const EncodedPicture original =
        format == "jpeg" ? PdfReadyJpeg(data, orientation) : EncodedPicture();
    Decoding decoding{format, {}, orientation};
    PictureColour colour = FileColour(data, format, decoding.inks);

    // A JPEG that a printer can take as its own bytes is not decoded for a print at all: its
    // size and orientation are the header's, its pixels are decoded only when something asks.
    const bool decodeNow = format != "jpeg" || (preview.isEmpty() && original.isNull());
    if (decodeNow) {
        QImage image = Decode(data, decoding, QSize());
        if (image.isNull() || image.size() != upright)
            InvalidPicture();
        colour = FitToPixels(std::move(colour), image);
        auto picture = std::make_shared<Picture>(std::move(image));
        picture->KeepEncodedOriginal(original);
        picture->SetColour(std::move(colour));
        return picture;
    }

    // A JPEG shown first at a reduced size: decode only that now (libjpeg scales while it
    // decodes, which saves most of the work), keep the file's bytes for the full picture.
    QImage reduced;
    if (!preview.isEmpty()) {
        const QSize reducedUpright = CoveringSize(upright, preview);
        const QSize reducedStored = turned ? reducedUpright.transposed() : reducedUpright;
        std::optional<JpegPixelsAhead::Decoded> early;
        if (format == "jpeg" && ahead.decoded && ahead.cover == reducedStored)
            early = ahead.decoded();
        // The early copy is what Decode makes of the early pixels, when it was made for this
        // orientation (a CMYK file's inks are converted here).
        const bool uprightAhead = early && !early->upright.isNull() && decoding.inks.isNull() &&
                                  ahead.orientation == orientation;
        reduced = uprightAhead
                      ? early->upright
                      : Decode(data, decoding, reducedStored, early ? &early->pixels : nullptr);
        if (reduced.isNull())
            InvalidPicture();
    }
    auto decoder = [data, decoding, turned](QSize size) {
        return Decode(data, decoding, turned ? size.transposed() : size);
    };
    auto picture = std::make_shared<Picture>(upright, decoder, std::move(reduced));
    picture->KeepEncodedOriginal(original);
    // A CMYK JPEG's inks go straight into a screen's colour space, not through sRGB.
    if (!decoding.inks.isNull())
        picture->SetColourDecoder([data = std::move(data), decoding = std::move(decoding),
                                   turned](QSize size, QByteArrayView icc) {
            return DecodeCmykJpeg(data, decoding.inks, turned ? size.transposed() : size,
                                  decoding.orientation, icc);
        });
    // A JPEG's grey profile came with one component: its pixels are grey.
    picture->SetColour(std::move(colour));
    return picture;
}

} // namespace
} // namespace quorrel
