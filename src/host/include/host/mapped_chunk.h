// A block at the start of a mapping of its own that the C library's allocator takes for one of
// the large blocks it maps itself: the two words before the block say that nothing of the
// mapping lies before them and how long the mapping is, flagged "mapped". glibc's
// malloc_usable_size() then answers the mapping's length less this header, and its free()
// unmaps the mapping. The plug-in host places a plug-in's large blocks in the shared memory file
// this way, so that the plug-in's own free() and realloc() work on them and the program can map
// the pixel block from there.
#pragma once

#include <cstddef>

namespace quorrel::host {

// The header's bytes; a block lies this far into its mapping.
inline constexpr std::size_t ChunkHeader = 2 * sizeof(std::size_t);

// Writes the header at the start of a mapping of length bytes, a whole number of pages.
inline void WriteChunkHeader(void* mapping, std::size_t length) {
    constexpr std::size_t Mapped = 2;
    auto* words = static_cast<std::size_t*>(mapping);
    words[0] = 0;
    words[1] = length | Mapped;
}

} // namespace quorrel::host
