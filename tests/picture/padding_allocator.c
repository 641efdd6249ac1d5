/* An allocator that gives every block 64 spare bytes, zeroed, behind the bytes asked for, as
 * allocators that round up to large size classes do: loaded below a process with LD_PRELOAD, it
 * makes the C library's usable size of each block at least 64 bytes more than was asked for.
 * Free, the usable size and the aligned allocations stay the C library's own. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#define SPARE 64

void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) {
    unsigned char* p;
    if (size > SIZE_MAX - SPARE)
        return NULL;
    p = __libc_malloc(size + SPARE);
    if (p)
        memset(p + size, 0, SPARE);
    return p;
}

void* calloc(size_t count, size_t size) {
    if (size != 0 && count > SIZE_MAX / size)
        return NULL;
    if (count * size > SIZE_MAX - SPARE)
        return NULL;
    return __libc_calloc(1, count * size + SPARE);
}

void* realloc(void* p, size_t size) {
    unsigned char* q;
    if (size > SIZE_MAX - SPARE)
        return NULL;
    q = __libc_realloc(p, size + SPARE);
    if (q)
        memset(q + size, 0, SPARE);
    return q;
}
