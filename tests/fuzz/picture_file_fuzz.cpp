// The platform picture loader on any bytes: the input's first byte picks the extension (BMP,
// DIB, GIF, JPEG), the rest is the file. A file it cannot read is error 481, never a crash.
#include "fuzz_input_file.h"
#include "platform/pictures/picture_file.h"
#include "platform/system/error.h"

#include <QSize>

#include <cstddef>
#include <cstdint>

using namespace quorrel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile files[] = {fuzz::InputFile("p.bmp"), fuzz::InputFile("p.dib"),
                                            fuzz::InputFile("p.gif"), fuzz::InputFile("p.jpg")};
    if (size == 0)
        return 0;
    const fuzz::InputFile& file = files[data[0] % 4];
    file.write(data + 1, size - 1);
    try {
        // Once in full, once at a preview's size (a JPEG is then decoded scaled).
        for (const QSize preview : {QSize(), QSize(120, 90)})
            if (const std::shared_ptr<Picture> picture = LoadPictureFile(file.path(), preview))
                (void)picture->Width();
    } catch (const Error&) {
    }
    return 0;
}
