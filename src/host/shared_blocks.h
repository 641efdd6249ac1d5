// The blocks of a plug-in's answer in the shared memory file. After the call, each block the
// plug-in handed back is copied once to the end of the file, where the program reads it; the
// file only ever grows, so the program's mappings of it stay backed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorrel::host {

// Appends a copy of the size bytes at block to the shared memory file, at a page boundary, and
// gives the pages of the block that the copy has passed back to the system: the block is the
// host's to free afterwards and its contents are lost. Returns the copy's offset in the file,
// or -1 when the file cannot take it (or the block cannot be read).
std::int64_t AppendBlock(void* block, std::uint64_t size);

} // namespace quorrel::host
