// Memory running out, for tests, loaded with LD_PRELOAD: once the file MEMFAULT_ARMED names
// exists, every allocation of at least MEMFAULT_SIZE bytes fails, as under a memory shortage.
// Not for a sanitized program, whose allocator is its sanitizer's.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(std::size_t n);

extern "C" void* malloc(std::size_t n) {
    static const char* armed = std::getenv("MEMFAULT_ARMED");
    static const char* size = std::getenv("MEMFAULT_SIZE");
    if (armed && size && n >= static_cast<std::size_t>(std::atol(size)) &&
        access(armed, F_OK) == 0) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}
