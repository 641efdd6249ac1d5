// The reading of a JPEG file's segments for its PDF form: the input's first byte picks the
// orientation the decoder would apply (its low three bits), the rest is the file. Whatever the
// bytes, the answer is no encoded form or one that is a JPEG stream of one or three 8-bit
// components with a size; an upright picture's stream is the file itself.
#include "platform/pictures/encoded_picture.h"

#include <cstddef>
#include <cstdint>

using namespace quorrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto orientation = QImageIOHandler::Transformations(data[0] & 7);
    const QByteArray file(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const EncodedPicture picture = PdfReadyJpeg(file, orientation);
    if (picture.isNull())
        return 0;
    const bool sound = picture.jpeg.startsWith("\xFF\xD8") && picture.jpeg.size() <= file.size() &&
                       (picture.components == 1 || picture.components == 3) &&
                       !picture.storedSize.isEmpty() && picture.orientation == orientation &&
                       (orientation != QImageIOHandler::TransformationNone || picture.jpeg == file);
    if (!sound)
        __builtin_trap();
    return 0;
}
