#include "shared_blocks.h"

#include "common/plugin_host_protocol.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define QUORREL_HOST_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORREL_HOST_OWN_ALLOCATOR 1
#endif
#endif

namespace quorrel::host {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::uint64_t fileEnd = 0; // the shared file's size; blocks are placed one after another

std::uint64_t PageRounded(std::uint64_t size) {
    const auto page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

#ifndef QUORREL_HOST_OWN_ALLOCATOR

constexpr std::size_t LargeBlock = std::size_t{8} << 20;
// Blocks up to this size get all their pages, zeroed and mapped, when they are made (a decoder
// writes all of its bitmap), which costs less than faulting them in page by page; larger ones,
// which a hostile file can ask for without ever filling them, get their pages as they are
// written.
constexpr std::size_t PopulatedBlock = std::size_t{512} << 20;
// Each block starts with the header of a chunk that glibc's allocator maps itself: the two
// words before the block say that nothing of the mapping lies before them and how long the
// mapping is, flagged "mapped". glibc's malloc_usable_size(), which the host's answer and a
// plug-in may ask, then answers for the block; free() and realloc() are this file's own. The
// program reads the block at its offset in the file and never looks at these words.
constexpr std::size_t Header = 2 * sizeof(std::size_t);

struct Block {
    char* mapping = nullptr; // null: a free slot
    std::size_t length = 0;
    std::uint64_t offset = 0;
};
Block blocks[64];
bool enabled = false;

Block* Find(const void* block) {
    for (Block& b : blocks)
        if (b.mapping && b.mapping + Header == block)
            return &b;
    return nullptr;
}

void SetSizeWord(Block& b) {
    constexpr std::size_t Mapped = 2;
    auto* words = reinterpret_cast<std::size_t*>(b.mapping);
    words[0] = 0;
    words[1] = b.length | Mapped;
}

// A large block in the shared file, or null (then the C library's allocator serves it).
void* AllocateShared(std::size_t size) {
    if (!enabled || size < LargeBlock || size > (SIZE_MAX >> 1))
        return nullptr;
    const std::lock_guard<std::mutex> guard(Lock());
    Block* slot = nullptr;
    for (Block& b : blocks)
        if (!b.mapping) {
            slot = &b;
            break;
        }
    if (!slot)
        return nullptr;
    const std::uint64_t length = PageRounded(size + Header);
    if (ftruncate(PictureFd, static_cast<off_t>(fileEnd + length)) != 0)
        return nullptr;
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, PictureFd,
                         static_cast<off_t>(fileEnd));
    if (mapping == MAP_FAILED)
        return nullptr;
    // Where the kernel cannot populate, the pages come as they are written.
    if (length <= PopulatedBlock)
        madvise(mapping, length, MADV_POPULATE_WRITE);
    *slot = Block{static_cast<char*>(mapping), static_cast<std::size_t>(length), fileEnd};
    fileEnd += length;
    SetSizeWord(*slot);
    return slot->mapping + Header;
}

// Gives the pages of b from keep bytes on back to the system.
void Release(Block& b, std::size_t keep) {
    munmap(b.mapping + keep, b.length - keep);
    fallocate(PictureFd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE,
              static_cast<off_t>(b.offset + keep), static_cast<off_t>(b.length - keep));
}

bool FreeShared(void* block) {
    const std::lock_guard<std::mutex> guard(Lock());
    Block* b = Find(block);
    if (!b)
        return false;
    Release(*b, 0);
    *b = Block{};
    return true;
}

enum class Resize { NotShared, InPlace, Move };

// Resizes a large block where it lies when it shrinks (the pages past its new end go back);
// otherwise says that it must move, with the bytes it holds in usable.
Resize ResizeShared(void* block, std::size_t size, std::size_t* usable) {
    const std::lock_guard<std::mutex> guard(Lock());
    Block* b = Find(block);
    if (!b)
        return Resize::NotShared;
    *usable = b->length - Header;
    if (size == 0 || size > *usable)
        return Resize::Move;
    const auto keep = static_cast<std::size_t>(PageRounded(size + Header));
    if (keep < b->length) {
        Release(*b, keep);
        b->length = keep;
        SetSizeWord(*b);
    }
    return Resize::InPlace;
}

#endif

} // namespace

void EnableSharedBlocks() {
#ifndef QUORREL_HOST_OWN_ALLOCATOR
    enabled = true;
#endif
}

bool SharedBlockOffset(const void* block, std::uint64_t* offset) {
#ifndef QUORREL_HOST_OWN_ALLOCATOR
    const std::lock_guard<std::mutex> guard(Lock());
    if (const Block* b = Find(block)) {
        *offset = b->offset + Header;
        return true;
    }
#else
    (void)block;
    (void)offset;
#endif
    return false;
}

std::int64_t AppendToSharedFile(const void* data, std::uint64_t size) {
    const std::lock_guard<std::mutex> guard(Lock());
    const std::uint64_t offset = fileEnd;
    const std::uint64_t length = PageRounded(size);
    if (ftruncate(PictureFd, static_cast<off_t>(offset + length)) != 0)
        return -1;
    if (size) {
        void* shared = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, PictureFd,
                            static_cast<off_t>(offset));
        if (shared == MAP_FAILED)
            return -1;
        std::memcpy(shared, data, size);
        munmap(shared, length);
    }
    fileEnd += length;
    return static_cast<std::int64_t>(offset);
}

} // namespace quorrel::host

#ifndef QUORREL_HOST_OWN_ALLOCATOR
// The allocator's entry points: large blocks from the shared file, the rest from the C
// library's own allocator.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) {
    if (void* block = quorrel::host::AllocateShared(size))
        return block;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    // The shared file's new pages read as zero.
    if (void* block = quorrel::host::AllocateShared(count * size))
        return block;
    return __libc_calloc(count, size);
}

void free(void* block) {
    if (block && !quorrel::host::FreeShared(block))
        __libc_free(block);
}

void* realloc(void* block, std::size_t size) {
    using namespace quorrel::host;
    if (!block)
        return malloc(size);
    std::size_t usable = 0;
    switch (ResizeShared(block, size, &usable)) {
    case Resize::NotShared:
        return __libc_realloc(block, size);
    case Resize::InPlace:
        return block;
    case Resize::Move:
        break;
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* moved = malloc(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, usable);
    free(block);
    return moved;
}
}
#endif
