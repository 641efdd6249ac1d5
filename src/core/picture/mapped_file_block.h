// Blocks of the plug-in host's shared memory file that this process uses in place, so that a
// large picture is not copied out of the file: a block is a mapping of the file, laid out as the
// C library's allocator lays out the large blocks it maps itself, and free() and
// malloc_usable_size() treat it as one of those.
#pragma once

#include <cstdint>

namespace quorrel {

// Whether free() and malloc_usable_size() in this process are the C library's own, which know
// mapped blocks by their header; not so under an allocator of another kind (the sanitizers').
bool MappedFileBlocksFreeable();

// A block of size bytes that shows the bytes of the file fd from offset on, which the caller
// frees with free(). The mapping is private: what this process writes, the chunk header above
// all, stays its own; bytes it has not written show the file as it is. Null when the block
// cannot be made so: offset does not lie a chunk header past a page boundary, the file (of
// fileSize bytes, which must not be able to shrink) does not hold the whole mapping, or mapping
// fails; the caller then copies the bytes.
void* MapFileBlock(int fd, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize);

} // namespace quorrel
