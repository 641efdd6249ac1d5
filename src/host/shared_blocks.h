// Large blocks in the shared memory file. In the host, every allocation of 8 MiB or more
// (a plug-in's picture, above all) is placed in the shared memory file itself, so that the
// program reads the picture from where the plug-in wrote it and the host copies nothing.
// Smaller blocks, and every block under the sanitizers (which have their own allocator), stay
// with the C library's allocator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorrel::host {

// From now on large blocks go to the shared memory file (its descriptor is open).
void EnableSharedBlocks();

// The offset in the shared memory file at which block begins, when it is a large block there.
bool SharedBlockOffset(const void* block, std::uint64_t* offset);

// Appends size bytes to the shared memory file; returns their offset, or -1 on failure.
std::int64_t AppendToSharedFile(const void* data, std::uint64_t size);

} // namespace quorrel::host
