// What the program and the plug-in host say to each other. The host is started with the
// request pipe as RequestFd, the answer pipe as AnswerFd and a shared memory file as
// PictureFd; its arguments are the bridge library to bind, the error number for a bridge
// library that cannot be loaded, the plug-in file, the address-space limit in bytes (0:
// none), and the program's process number: the host ends when the program does. It leads a
// process group of its own. Both ends run on one machine, so numbers go in the machine's own
// byte order.
#pragma once

#include <cstdint>

namespace quorrel::host {

inline constexpr int RequestFd = 3;
inline constexpr int AnswerFd = 4;
inline constexpr int PictureFd = 5;

// A picture comes in two requests: Picture makes the call and hands back the header block;
// once the program has checked the header, PictureBits hands back as much of the pixel block
// as the header says the rows take. Nothing of a pixel block that the program refuses is ever
// copied. The rows are either copied into the shared memory file, or left where they lie in
// the host's memory for the program to read from there (PictureBitsInPlace), band by band:
// ReleaseBits then tells the host which bytes the program has read, and the host gives their
// pages back to the system. ReleaseBits is not answered.
enum class RequestKind : std::uint32_t {
    PluginInfo = 1,
    Picture = 2,
    PictureBits = 3,
    ReleaseBits = 4
};

// PictureBits' number: where the host leaves the rows.
inline constexpr std::int32_t PictureBitsInFile = 0;
inline constexpr std::int32_t PictureBitsInPlace = 1;

// A request: this header, then `size` bytes: the information buffer (PluginInfo) or the
// picture file's path without its NUL (Picture); nothing for PictureBits and ReleaseBits.
struct RequestHeader {
    RequestKind kind;
    std::int32_t number; // PluginInfo: infono; Picture: the offset len; PictureBits: where
    std::int32_t buflen; // PluginInfo only
    std::uint32_t size;
    // Picture: the most bytes of the header block to copy; PictureBits: the bytes of the
    // pixel block to hand back, from its start; ReleaseBits: the bytes read, from offset on.
    std::uint64_t count;
    std::uint64_t offset; // ReleaseBits only: where in the pixel block the bytes read start
};

// An answer: this header, then `size` bytes: the information buffer as the plug-in left it,
// or, when `error` is set, the loader's text about it. A Picture answer gives the sizes of the
// plug-in's two blocks (0 for a null handle) and leaves a copy of the header block's first
// bytes (at most `count`) in the shared memory file at infoOffset. A PictureBits answer leaves
// bitsSize bytes of the pixel block there at bitsOffset, or, when bitsAddress is not 0, says
// that they lie at that address in the host's memory.
struct AnswerHeader {
    std::int32_t error;  // 0, or the error number of a failure to bind the bridge library
    std::int32_t result; // the call's result
    std::uint32_t size;
    std::uint32_t reserved;
    std::uint64_t infoSize;
    std::uint64_t bitsSize;
    std::uint64_t infoOffset;
    std::uint64_t bitsOffset;
    std::uint64_t bitsAddress;
};

// The largest buffer or path a request may carry.
inline constexpr std::uint32_t MaxRequestBytes = 1u << 20;

} // namespace quorrel::host
