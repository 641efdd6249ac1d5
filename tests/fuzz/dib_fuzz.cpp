// The picture loader's check of a plug-in's bitmap: the input's first two bytes give the size
// of the first block, which follows them (header and colour table); the rest is the pixel
// block. A header that does not fit its blocks gives no picture, never a crash.
#include "platform/pictures/dib.h"

#include <cstddef>
#include <cstdint>

using namespace quorrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    std::size_t infoSize = data[0] | (std::size_t{data[1]} << 8);
    if (infoSize > size - 2)
        infoSize = size - 2;
    const std::uint8_t* info = data + 2;
    const std::uint8_t* bits = info + infoSize;
    const std::size_t bitsSize = size - 2 - infoSize;
    BitmapInfoRecord record;
    record.CopyFrom(info, infoSize);
    const bool fits = CheckDibHeader(record, bitsSize).has_value();
    const std::shared_ptr<Picture> picture = DibToPicture(bits, bitsSize, record);
    if (picture && !fits)
        __builtin_trap(); // a picture from a header that does not fit its blocks
    return 0;
}
