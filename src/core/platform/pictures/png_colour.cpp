/*
 * Feeds a PNG held in memory to libpng through a read callback, stops before the image data, and
 * turns the colour chunks found there into a PictureColour. A libpng error while those chunks are
 * read goes through Fail, which jumps back into ReadChunks; that then answers false, and the
 * result stays a default PictureColour.
 */
#include "platform/pictures/png_colour.h"

#include "common/png_colour_profile.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace quorrel {
namespace {

struct MemoryFile {
    const png_byte* data;
    std::size_t size;
    std::size_t at;
};

// `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so a short
// read never reaches the memcpy.
void ReadBytes(png_structp png, png_bytep out, std::size_t length) {
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (length > file->size - file->at)
        png_error(png, "the file ends early");
    std::memcpy(out, file->data + file->at, length);
    file->at += length;
}

// libpng requires an error handler that never returns.
[[noreturn]] void Fail(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void Quiet(png_structp, png_const_charp) {}

// The chunks before the image data, read as the plug-in reads them; false when libpng refuses
// them. Nothing here has a destructor for libpng's jump to skip.
bool ReadChunks(png_structp png, png_infop info, MemoryFile* file) {
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, file, ReadBytes);
    png_read_info(png, info);
    return true;
}

PictureColour ColourOfChunks(png_structp png, png_infop info) {
    const png_byte type = png_get_color_type(png, info);
    // Grey with alpha counts as 1 and a palette as 3, because its entries are RGB.
    const int components = (type & PNG_COLOR_MASK_COLOR) != 0 ? 3 : 1;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep icc = nullptr;
    png_uint_32 length = 0;
    if (png_get_iCCP(png, info, &name, &compression, &icc, &length) != 0 && length > 0)
        return ColourOfSamples(QByteArrayView(icc, qsizetype(length)), components);
    // Checked before gAMA and cHRM, which a file may carry beside sRGB.
    if (png_get_valid(png, info, PNG_INFO_sRGB) != 0)
        return {};
    double gamma = 0.0;
    // Zero stands for a missing gAMA.
    if (png_get_gAMA(png, info, &gamma) == 0)
        gamma = 0.0;
    PngChromaticities c{};
    const bool chromaticities = png_get_cHRM(png, info, &c.whiteX, &c.whiteY, &c.redX, &c.redY,
                                             &c.greenX, &c.greenY, &c.blueX, &c.blueY) != 0;
    std::size_t size = 0;
    const std::unique_ptr<void, decltype(&std::free)> built(
        PngColourProfileIcc(gamma, chromaticities ? &c : nullptr, components == 1 ? 1 : 0, &size),
        &std::free);
    if (!built)
        return {};
    return ColourOfSamples(QByteArrayView(static_cast<const char*>(built.get()), qsizetype(size)),
                           components);
}

} // namespace

PictureColour PngFileColour(const QByteArray& file) {
    MemoryFile in{reinterpret_cast<const png_byte*>(file.constData()), std::size_t(file.size()), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PictureColour colour;
    if (info && ReadChunks(png, info, &in))
        colour = ColourOfChunks(png, info);
    // Needed after a failed read too; `info` is null if only its creation failed.
    if (png)
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return colour;
}

} // namespace quorrel
