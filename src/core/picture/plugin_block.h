#pragma once

#include <cstddef>
#include <cstdint>

namespace quorrel {

// A block that a plug-in handed back, owned by the program from then on: where its bytes are,
// how many there are, and how it goes back to the system when its owner lets go of it. A block
// from a plug-in in this process is a C library block (freed with free()); one from a plug-in
// host is a copy of that kind, or a mapping of the host's shared memory file (unmapped).
class PluginBlock {
  public:
    PluginBlock() = default;
    ~PluginBlock() { reset(); }
    PluginBlock(PluginBlock&& other) noexcept { *this = static_cast<PluginBlock&&>(other); }
    PluginBlock& operator=(PluginBlock&& other) noexcept;
    PluginBlock(const PluginBlock&) = delete;
    PluginBlock& operator=(const PluginBlock&) = delete;

    // A block of the C library's allocator (or null): its usable size, freed with free().
    static PluginBlock Allocated(void* block);
    // A block of the C library's allocator of which the first size bytes count.
    static PluginBlock Allocated(void* block, std::size_t size);
    // size bytes at offset into a mapping of length bytes, which goes with the block.
    static PluginBlock Mapped(void* mapping, std::size_t length, std::size_t offset,
                              std::size_t size);

    void* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }
    // Whether the block is a mapping of a file (read-only) rather than a C library block.
    bool mapped() const { return m_mapping != nullptr; }
    // Gives the block back to the system; the block is empty afterwards.
    void reset();

  private:
    void* m_data = nullptr;
    std::size_t m_size = 0;
    void* m_mapping = nullptr; // null for a C library block
    std::size_t m_mappingLength = 0;
};

// The bytes of the file fd from offset on, size of them, as a block mapped read-only in place,
// so that a large picture is not copied out of the file. The file (of fileSize bytes) must be
// one that cannot shrink (sealed), so that every page of the mapping stays backed. An empty
// block when the file does not hold the bytes or the mapping fails; the caller copies them then.
PluginBlock MapFileBlock(int fd, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize);

} // namespace quorrel
