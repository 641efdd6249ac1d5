#include "picture/plugin_block.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace quorrel {

PluginBlock& PluginBlock::operator=(PluginBlock&& other) noexcept {
    if (this != &other) {
        reset();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_mappingLength = std::exchange(other.m_mappingLength, 0);
    }
    return *this;
}

PluginBlock PluginBlock::Allocated(void* block) {
    return Allocated(block, block ? malloc_usable_size(block) : 0);
}

PluginBlock PluginBlock::Allocated(void* block, std::size_t size) {
    PluginBlock b;
    b.m_data = block;
    b.m_size = block ? size : 0;
    return b;
}

PluginBlock PluginBlock::Mapped(void* mapping, std::size_t length, std::size_t offset,
                                std::size_t size) {
    PluginBlock b;
    b.m_mapping = mapping;
    b.m_mappingLength = length;
    b.m_data = static_cast<char*>(mapping) + offset;
    b.m_size = size;
    return b;
}

void PluginBlock::reset() {
    if (m_mapping)
        munmap(m_mapping, m_mappingLength);
    else
        std::free(m_data);
    m_data = m_mapping = nullptr;
    m_size = m_mappingLength = 0;
}

PluginBlock MapFileBlock(int fd, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    if (size == 0 || offset > fileSize || size > fileSize - offset)
        return {};
    // Whole pages around the bytes, every one of them inside the file, so that no access
    // faults past its end.
    const std::uint64_t start = offset / page * page;
    const std::uint64_t end = std::min((offset + size + page - 1) / page * page, fileSize);
    const auto length = static_cast<std::size_t>(end - start);
    void* mapping = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, static_cast<off_t>(start));
    if (mapping == MAP_FAILED)
        return {};
    // The picture is read whole right after: its pages are mapped in one request rather than
    // fault by fault (where the kernel cannot, they are mapped as they are read).
    madvise(mapping, length, MADV_POPULATE_READ);
    return PluginBlock::Mapped(mapping, length, static_cast<std::size_t>(offset - start),
                               static_cast<std::size_t>(size));
}

} // namespace quorrel
