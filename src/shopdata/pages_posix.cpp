// The POSIX side of the blocks' memory: mmap, madvise and munmap.

#include "shopdata/pages.h"

#include <sys/mman.h>

#include <cstdint>

// Maps `align` spare bytes and trims both ends, leaving one aligned range that unmappages can
// release with a single munmap.
char* mappages(std::size_t size, std::size_t align) {
    void* m =
        mmap(nullptr, size + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        return nullptr;
    char* start = static_cast<char*>(m);
    // With `align` 0x200000, a start of 0x201000 rounds up to 0x400000; an aligned start stays
    // put.
    auto at = (reinterpret_cast<std::uintptr_t>(start) + align - 1) / align * align;
    char* base = reinterpret_cast<char*>(at);
    if (base > start)
        munmap(start, static_cast<std::size_t>(base - start));
    // In that example 0x1000 bytes are left; `size` must be whole pages, or munmap refuses this
    // address.
    if (std::size_t tail = align - static_cast<std::size_t>(base - start))
        munmap(base + size, tail);
    return base;
}

void unmappages(char* at, std::size_t size) {
    munmap(at, size);
}

void adviseuse(char* at, std::size_t size) {
    madvise(at, size, MADV_HUGEPAGE);
}

void faultin(char* at, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    madvise(at, size, MADV_POPULATE_WRITE); // older systems refuse it
#else
    (void)at;
    (void)size;
#endif
}

void giveback(char* at, std::size_t size) {
    // The range itself stays mapped, so unmappages is still due.
    madvise(at, size, MADV_DONTNEED);
}
