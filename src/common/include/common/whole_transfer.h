// Moving a whole buffer through a descriptor, for the program and the plug-in host alike.
#pragma once

#include <cerrno>
#include <cstddef>
#include <sys/types.h>

namespace quorrel::host {

// Calls step(pointer, bytes left, bytes done) until the whole buffer has moved; a step that
// is interrupted by a signal is made again. False when a step fails or moves nothing (the
// other end has gone, or the file ends early).
template <typename Byte, typename Step>
bool TransferWhole(Byte* data, std::size_t size, Step step) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = step(data + done, size - done, done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace quorrel::host
