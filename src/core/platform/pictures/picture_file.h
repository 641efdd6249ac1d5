#pragma once

#include "platform/pictures/jpeg_pixels.h"
#include "platform/pictures/picture.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The platform's picture loader: BMP and DIB, GIF (its first frame) and JPEG files, told apart
// by their content, whatever the extension says. Decoding is Qt's (QImageReader), except for a
// CMYK JPEG with a profile of its own, whose inks libjpeg decodes and Little CMS converts to sRGB.
namespace quorrel {

// Loads a picture file. Anything that is not a whole BMP, GIF or JPEG picture (another format,
// a damaged or truncated file, a picture too large for the memory the program allows itself)
// throws Error(InvalidPicture); a file that cannot be read throws Error(PathFileAccess).
// A JPEG's orientation tag is applied, so the picture is upright.
//
// preview: the size at which the picture will first be shown (empty: none). A JPEG is then
// decoded only at about that size, through the decoder's own scaling; its full bitmap follows
// when it is first asked for. A JPEG that a PDF can carry as it stands is not decoded at all
// without a preview: only its header is read. Other formats are decoded in full at once.
std::shared_ptr<Picture> LoadPictureFile(const QString& path, QSize preview = QSize());

// The same for a file's bytes already in memory.
std::shared_ptr<Picture> LoadPictureData(QByteArray data, QSize preview = QSize());

// A JPEG's pixels decoded ahead of its load (on a thread of its own, while the program starts):
// `decoded` gives them (waiting for them when need be) as DecodeJpegPixels(file, cover) does,
// and with them, unless it is null, the copy ScaledUpright(pixels.image, cover, orientation)
// makes of them.
struct JpegPixelsAhead {
    struct Decoded {
        JpegPixels pixels;
        QImage upright;
    };
    QSize cover;
    QImageIOHandler::Transformations orientation;
    std::function<Decoded()> decoded;
};

// The same, taking the pixels decoded ahead for the reduced decode when they are of the size it
// needs (the picture is then what it would be without them); otherwise they are not asked for.
std::shared_ptr<Picture> LoadPictureData(QByteArray data, QSize preview,
                                         const JpegPixelsAhead& ahead);

// The most bytes one decoded picture may take: half the machine's memory, at least 512 MiB and
// at most 4 GiB (a billion pixels). Qt's readers are told this limit too.
std::int64_t PictureMemoryLimit();

// True when a decoded picture of that size stays within the limit.
bool FitsPictureMemory(QSize size);

} // namespace quorrel
