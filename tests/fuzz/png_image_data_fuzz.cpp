// The check of a PNG file that the PDF printer may carry as it is, and the reading of its colour
// chunks with libpng. Whatever the bytes: no crash; a file taken as it is has a size, grey or
// RGB samples of a depth PNG allows, image data that begins as a zlib stream and is no longer
// than the file, a palette only when it has one component, and a profile (if any) with as many
// components as its samples.
#include "platform/pictures/encoded_picture.h"
#include "platform/pictures/png_colour.h"

#include <cstddef>
#include <cstdint>

using namespace quorrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)PngFileColour(file);
    const PngImageData png = ReadPngImageData(file);
    if (png.kind != PngImageData::Kind::AsItIs)
        return 0;
    const EncodedPicture& e = png.encoded;
    const bool depth = e.bits == 1 || e.bits == 2 || e.bits == 4 || e.bits == 8 || e.bits == 16;
    const bool sound = !e.storedSize.isEmpty() && depth &&
                       (e.components == 1 || e.components == 3) && e.flate.size() >= 2 &&
                       e.flate.size() < file.size() && (e.flate.at(0) & 0x0F) == 8 &&
                       (e.palette.isEmpty() || (e.components == 1 && e.palette.size() % 3 == 0)) &&
                       (e.profile.isNull() || e.profile.components() == e.components) &&
                       e.profile == png.colour.profile;
    if (!sound)
        __builtin_trap();
    return 0;
}
