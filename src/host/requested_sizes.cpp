// The C library's allocation functions of the plug-in host, each block carrying the size that
// was asked for. A plug-in hands its picture back in two malloc blocks and nothing else says how
// many bytes of them it wrote; the C library's own usable size is the request rounded up to its
// chunk sizes, and with it the spare bytes of a chunk (whatever an earlier user left there)
// could complete a header the plug-in cut short, or depending on the heap's history not. Here,
// malloc_usable_size of every block is exactly the size of its request (for calloc, count times
// size; for realloc, the new size), whichever allocator lies below.
//
// The functions stand in for the C library's as the main program's own definitions (the C
// library lets a program replace them this way): every library in the host, the plug-in and the
// bridge among them, allocates through them. Each block is the next allocator's block with a
// 16-byte prefix in front of what the caller gets: the requested size, the distance back to the
// next allocator's block, and a mark. A pointer without the mark (one the dynamic loader
// allocated before these functions took over) is passed on to the next allocator unchanged.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using MallocProc = void* (*)(std::size_t);
using CallocProc = void* (*)(std::size_t, std::size_t);
using FreeProc = void (*)(void*);
using ReallocProc = void* (*)(void*, std::size_t);
using AlignedProc = void* (*)(std::size_t, std::size_t);
using UsableSizeProc = std::size_t (*)(void*);

constexpr std::uint32_t Mark = 0x51524253; // "SBRQ"
constexpr std::size_t PrefixSize = 16;

struct Prefix {
    std::uint64_t size;
    std::uint32_t back; // from the caller's pointer back to the next allocator's block
    std::uint32_t mark;
};
static_assert(sizeof(Prefix) == PrefixSize);

MallocProc nextMalloc = nullptr;
CallocProc nextCalloc = nullptr;
FreeProc nextFree = nullptr;
ReallocProc nextRealloc = nullptr;
AlignedProc nextAligned = nullptr;
UsableSizeProc nextUsableSize = nullptr;

// dlsym may itself allocate while the next allocator is being looked up; those few blocks come
// from here and are never given back.
alignas(std::max_align_t) unsigned char bootstrap[16384];
std::size_t bootstrapUsed = 0;
bool resolving = false;

bool InBootstrap(const void* p) {
    const auto* c = static_cast<const unsigned char*>(p);
    return c >= bootstrap && c < bootstrap + sizeof bootstrap;
}

void* BootstrapAlloc(std::size_t total) {
    const std::size_t rounded = (total + 15) / 16 * 16;
    if (rounded > sizeof bootstrap - bootstrapUsed)
        return nullptr;
    void* p = bootstrap + bootstrapUsed;
    bootstrapUsed += rounded;
    return p;
}

// Looks the next allocator up once, at the first allocation of the process (the loader's, before
// any thread exists).
bool Resolve() {
    if (nextMalloc)
        return true;
    if (resolving)
        return false;
    resolving = true;
    void* m = dlsym(RTLD_NEXT, "malloc");
    void* c = dlsym(RTLD_NEXT, "calloc");
    void* f = dlsym(RTLD_NEXT, "free");
    void* r = dlsym(RTLD_NEXT, "realloc");
    void* a = dlsym(RTLD_NEXT, "aligned_alloc");
    void* u = dlsym(RTLD_NEXT, "malloc_usable_size");
    nextCalloc = std::bit_cast<CallocProc>(c);
    nextFree = std::bit_cast<FreeProc>(f);
    nextRealloc = std::bit_cast<ReallocProc>(r);
    nextAligned = std::bit_cast<AlignedProc>(a);
    nextUsableSize = std::bit_cast<UsableSizeProc>(u);
    nextMalloc = std::bit_cast<MallocProc>(m);
    resolving = false;
    return nextMalloc && nextCalloc && nextFree && nextRealloc && nextAligned && nextUsableSize;
}

Prefix* PrefixOf(void* p) {
    return reinterpret_cast<Prefix*>(static_cast<unsigned char*>(p) - PrefixSize);
}

bool Ours(void* p) {
    return PrefixOf(p)->mark == Mark;
}

// Writes the prefix in front of the caller's part of a block and returns that part.
void* Finish(void* block, std::size_t back, std::size_t size) {
    if (!block)
        return nullptr;
    void* p = static_cast<unsigned char*>(block) + back;
    *PrefixOf(p) = Prefix{size, static_cast<std::uint32_t>(back), Mark};
    return p;
}

// zeroed: the block's bytes are all 0, as calloc gives them (the next allocator's calloc,
// which knows the pages it has just taken from the system are zero already).
void* Allocate(std::size_t size, bool zeroed = false) {
    if (size > SIZE_MAX - PrefixSize) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!Resolve()) // the bootstrap's bytes are zero and never given out twice
        return Finish(BootstrapAlloc(size + PrefixSize), PrefixSize, size);
    return Finish(zeroed ? nextCalloc(1, size + PrefixSize) : nextMalloc(size + PrefixSize),
                  PrefixSize, size);
}

// alignment is a power of two.
void* AllocateAligned(std::size_t alignment, std::size_t size) {
    if (alignment <= PrefixSize)
        return Allocate(size);
    if (alignment > UINT32_MAX || size > SIZE_MAX - 2 * alignment || !Resolve()) {
        errno = ENOMEM;
        return nullptr;
    }
    // The prefix takes the first aligned step in front of the caller's part.
    const std::size_t total = (size + alignment + alignment - 1) / alignment * alignment;
    return Finish(nextAligned(alignment, total), alignment, size);
}

void Release(void* p) {
    if (!p || InBootstrap(p))
        return;
    if (!Resolve())
        return;
    if (!Ours(p)) {
        nextFree(p);
        return;
    }
    Prefix* prefix = PrefixOf(p);
    prefix->mark = 0;
    nextFree(static_cast<unsigned char*>(p) - prefix->back);
}

// count times size in *total; false (errno ENOMEM) when the product does not fit.
bool Product(std::size_t count, std::size_t size, std::size_t* total) {
    if (__builtin_mul_overflow(count, size, total)) {
        errno = ENOMEM;
        return false;
    }
    return true;
}

bool PowerOfTwo(std::size_t n) {
    return n != 0 && (n & (n - 1)) == 0;
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept {
    return Allocate(size);
}

void free(void* p) noexcept {
    Release(p);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    return Product(count, size, &total) ? Allocate(total, true) : nullptr;
}

void* realloc(void* p, std::size_t size) noexcept {
    if (!p)
        return Allocate(size);
    if (size == 0) {
        Release(p);
        return nullptr;
    }
    if (size > SIZE_MAX - PrefixSize) {
        errno = ENOMEM;
        return nullptr;
    }
    if (!InBootstrap(p) && Resolve() && Ours(p) && PrefixOf(p)->back == PrefixSize) {
        // A block of malloc's: the next allocator may grow it where it lies.
        void* block = nextRealloc(static_cast<unsigned char*>(p) - PrefixSize, size + PrefixSize);
        return Finish(block, PrefixSize, size);
    }
    // An aligned block, one of the start-up's, or one of the next allocator's own: moved into
    // a new one.
    const std::size_t old = malloc_usable_size(p);
    void* moved = Allocate(size);
    if (moved) {
        std::memcpy(moved, p, old < size ? old : size);
        Release(p);
    }
    return moved;
}

void* reallocarray(void* p, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    return Product(count, size, &total) ? realloc(p, total) : nullptr;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    if (!PowerOfTwo(alignment)) {
        errno = EINVAL;
        return nullptr;
    }
    return AllocateAligned(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return aligned_alloc(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* p = AllocateAligned(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc(std::size_t size) noexcept {
    return AllocateAligned(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size);
}

void* pvalloc(std::size_t size) noexcept {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (size > SIZE_MAX - page) {
        errno = ENOMEM;
        return nullptr;
    }
    return AllocateAligned(page, (size + page - 1) / page * page);
}

std::size_t malloc_usable_size(void* p) noexcept {
    if (!p)
        return 0;
    if (!InBootstrap(p) && !Ours(p))
        return Resolve() ? nextUsableSize(p) : 0;
    return static_cast<std::size_t>(PrefixOf(p)->size);
}

} // extern "C"
