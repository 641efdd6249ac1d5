// A test plug-in that answers the program itself, through the plug-in host's own descriptors,
// with a picture answer no honest host gives, and then waits to be ended. FORGING_MODE says
// which answer:
//   FORGING_HEADER_PAST_THE_FILE  the header block lies past the end of the shared file;
//   FORGING_HUGE_PICTURE          a header of 40000 x 40000 pixels of 32 bits (6.4 GB) and a
//                                 pixel block of that size, the shared file made that long
//                                 (without pages: it reads as zeros);
//   FORGING_HUGE_BLOCK            a header of 16 x 16 pixels of 24 bits, a pixel block of
//                                 6.4 GB as above; asked for the rows, it hands back the 16
//                                 rows, each pixel blue 1, green 2, red 3.
#include "bridge/plugin_api.h"
#include "common/plugin_host_protocol.h"
#include "common/whole_transfer.h"

#include <unistd.h>

extern "C" {
#include "plugin_info.h"
}

#define FORGING_HEADER_PAST_THE_FILE 1
#define FORGING_HUGE_PICTURE 2
#define FORGING_HUGE_BLOCK 3

namespace {

using namespace quorrel::host;

constexpr std::uint64_t HugeBytes = std::uint64_t{40000} * 40000 * 4;
constexpr std::uint64_t BitsOffset = 4096;

bool Put(int fd, const void* data, std::size_t size) {
    return TransferWhole(
        static_cast<const char*>(data), size,
        [fd](const char* p, std::size_t left, std::size_t) { return write(fd, p, left); });
}

bool PutAt(const void* data, std::size_t size, std::uint64_t offset) {
    return pwrite(PictureFd, data, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

void Forge() {
    const bool small = FORGING_MODE == FORGING_HUGE_BLOCK;
    BitmapInfoHeader header{};
    header.biSize = sizeof header;
    header.biWidth = small ? 16 : 40000;
    header.biHeight = small ? 16 : 40000;
    header.biPlanes = 1;
    header.biBitCount = small ? 24 : 32;
    if (ftruncate(PictureFd, static_cast<off_t>(BitsOffset + HugeBytes)) != 0 ||
        !PutAt(&header, sizeof header, 0))
        return;
    AnswerHeader answer{};
    answer.infoSize = sizeof header;
    answer.infoOffset = FORGING_MODE == FORGING_HEADER_PAST_THE_FILE ? std::uint64_t{1} << 50 : 0;
    answer.bitsSize = HugeBytes;
    answer.bitsOffset = BitsOffset;
    if (!Put(AnswerFd, &answer, sizeof answer) || !small)
        return;

    RequestHeader rows{};
    if (read(RequestFd, &rows, sizeof rows) != sizeof rows ||
        rows.kind != RequestKind::PictureBits || rows.count > 4096)
        return;
    unsigned char pixels[4096];
    for (std::size_t i = 0; i < sizeof pixels; ++i)
        pixels[i] = static_cast<unsigned char>(i % 3 + 1);
    if (!PutAt(pixels, static_cast<std::size_t>(rows.count), BitsOffset))
        return;
    AnswerHeader given{};
    given.bitsSize = rows.count;
    given.bitsOffset = BitsOffset;
    Put(AnswerFd, &given, sizeof given);
}

} // namespace

extern "C" {

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPluginInfo(int32_t infono, char* buf,
                                                                int32_t buflen) {
    static const char* const Items[] = {"00IN", "plug-in test", "*.tmp", "forging"};
    return AnswerInfoItem(Items, 4, infono, buf, buflen);
}

QUORREL_PLUGIN_EXPORT int32_t QUORREL_PLUGIN_CALL GetPicture(const char*, int32_t, int32_t,
                                                             void** pHBInfo, void** pHBm,
                                                             PluginProgressProc, intptr_t) {
    *pHBInfo = nullptr;
    *pHBm = nullptr;
    Forge();
    for (;;)
        pause();
}

} // extern "C"
