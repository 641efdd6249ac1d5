// What the program and the plug-in host say to each other. The host is started with the
// request pipe as RequestFd, the answer pipe as AnswerFd and a shared memory file as
// PictureFd; its arguments are the bridge library to bind, the error number for a bridge
// library that cannot be loaded, the plug-in file, and the address-space limit in bytes (0:
// none). Both ends run on one machine, so numbers go in the machine's own byte order.
#pragma once

#include <cstdint>

namespace quorrel::host {

inline constexpr int RequestFd = 3;
inline constexpr int AnswerFd = 4;
inline constexpr int PictureFd = 5;

enum class RequestKind : std::uint32_t { PluginInfo = 1, Picture = 2 };

// A request: this header, then `size` bytes: the information buffer (PluginInfo) or the
// picture file's path without its NUL (Picture).
struct RequestHeader {
    RequestKind kind;
    std::int32_t number; // PluginInfo: infono; Picture: the offset len
    std::int32_t buflen; // PluginInfo only
    std::uint32_t size;
};

// An answer: this header, then `size` bytes: the information buffer as the plug-in left it,
// or, when `error` is set, the loader's text about it. A Picture answer leaves the plug-in's
// two blocks in the shared memory file at the offsets given; a size of 0 stands for a null
// handle.
struct AnswerHeader {
    std::int32_t error;  // 0, or the error number of a failure to bind the bridge library
    std::int32_t result; // the call's result
    std::uint32_t size;
    std::uint32_t reserved;
    std::uint64_t infoSize;
    std::uint64_t bitsSize;
    std::uint64_t infoOffset;
    std::uint64_t bitsOffset;
};

// The largest buffer or path a request may carry.
inline constexpr std::uint32_t MaxRequestBytes = 1u << 20;

} // namespace quorrel::host
