#include "picture/mapped_file_block.h"

#include "host/mapped_chunk.h"

#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quorrel {
namespace {

using host::ChunkHeader;

// The address of a function as this program calls it, to compare with the C library's.
template <typename Function> void* AddressOf(Function* function) {
    void* address = nullptr;
    std::memcpy(&address, &function, sizeof address);
    return address;
}

} // namespace

bool MappedFileBlocksFreeable() {
#ifdef __GLIBC__
    static const bool freeable = [] {
        void* libc = dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!libc)
            return false;
        const bool own = dlsym(libc, "free") == AddressOf(&std::free) &&
                         dlsym(libc, "malloc_usable_size") == AddressOf(&malloc_usable_size);
        dlclose(libc);
        return own;
    }();
    return freeable;
#else
    return false;
#endif
}

void* MapFileBlock(int fd, std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    if (!MappedFileBlocksFreeable() || offset < ChunkHeader || size == 0 ||
        (offset - ChunkHeader) % page != 0 || size > SIZE_MAX - ChunkHeader - page)
        return nullptr;
    const std::uint64_t start = offset - ChunkHeader;
    const std::uint64_t length = (size + ChunkHeader + page - 1) / page * page;
    // Every page of the mapping lies inside the file, so no access faults past its end.
    if (start > fileSize || length > fileSize - start)
        return nullptr;
    void* mapping = mmap(nullptr, static_cast<std::size_t>(length), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE, fd, static_cast<off_t>(start));
    if (mapping == MAP_FAILED)
        return nullptr;
    host::WriteChunkHeader(mapping, static_cast<std::size_t>(length));
    // The picture is read whole right after: its pages are mapped in one request rather than
    // fault by fault (where the kernel cannot, they are mapped as they are read).
    madvise(mapping, static_cast<std::size_t>(length), MADV_POPULATE_READ);
    return static_cast<char*>(mapping) + ChunkHeader;
}

} // namespace quorrel
