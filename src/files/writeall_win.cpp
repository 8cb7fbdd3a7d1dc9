// The Windows side of the write of all bytes: the descriptor is a handle's value, as
// HandleToLong gives it (only its low 32 bits count, on 64-bit Windows as well).

#include "files/writeall.h"

#include <windows.h>

bool writeall(int fd, std::string_view bytes, int) {
    // A handle's write does not wait on a stopped output, so there is no time to bound.
    // Pieces of at most 16 KiB, as older consoles take no more at once; a piece never ends
    // inside a UTF-8 character, which a console would show as two wrong ones (a file or a pipe
    // just gets its bytes in more writes).
    HANDLE h = LongToHandle(fd);
    constexpr std::size_t most = 16 * 1024;
    while (!bytes.empty()) {
        std::size_t n = bytes.size();
        if (n > most) {
            n = most;
            while (n > 1 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
                --n;
        }
        DWORD w = 0;
        if (!WriteFile(h, bytes.data(), static_cast<DWORD>(n), &w, nullptr) || w == 0)
            return false;
        bytes.remove_prefix(w);
    }
    return true;
}
