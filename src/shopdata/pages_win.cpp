// The Windows side of the blocks' memory: VirtualAlloc and VirtualFree.
//
// Large pages need a privilege few users hold (SeLockMemoryPrivilege), and there is no asking
// for pages to be faulted in ahead: the advice and the fault-in do nothing here. The blocks are
// committed whole when they are made, so that running short of memory shows there, as a failed
// map, and never as a fault while records are written.

#include "shopdata/pages.h"

#include <windows.h>

#include <cstdint>

namespace {

// Tries to reserve a range at the aligned address found free a moment before: another thread
// may take it in between.
constexpr int tries = 8;

} // namespace

char* mappages(std::size_t size, std::size_t align) {
    if (size > SIZE_MAX - align)
        return nullptr;
    for (int i = 0; i < tries; ++i) {
        // A range can only be released whole: find an aligned start in a larger one, give that
        // back, and take the aligned part alone.
        void* m = VirtualAlloc(nullptr, size + align, MEM_RESERVE, PAGE_NOACCESS);
        if (!m)
            return nullptr;
        auto at = (reinterpret_cast<std::uintptr_t>(m) + align - 1) / align * align;
        VirtualFree(m, 0, MEM_RELEASE);
        void* p = VirtualAlloc(reinterpret_cast<void*>(at), size, MEM_RESERVE | MEM_COMMIT,
                               PAGE_READWRITE);
        if (p)
            return static_cast<char*>(p);
        if (GetLastError() != ERROR_INVALID_ADDRESS)
            return nullptr; // out of memory, not a lost race
    }
    return nullptr;
}

void unmappages(char* at, std::size_t) {
    VirtualFree(at, 0, MEM_RELEASE);
}

void adviseuse(char*, std::size_t) {}

void faultin(char*, std::size_t) {}

void giveback(char* at, std::size_t size) {
    // Decommitted and committed again: the pages go back to the system, and a touch finds
    // them zero-filled.
    VirtualFree(at, size, MEM_DECOMMIT);
    VirtualAlloc(at, size, MEM_COMMIT, PAGE_READWRITE);
}
