// The Windows side of the write of all bytes: the descriptor is a handle's value, as
// HandleToLong gives it (only its low 32 bits count, on 64-bit Windows as well).

#include "files/writeall.h"

#include <windows.h>

bool writeall(int fd, std::string_view bytes) {
    HANDLE h = LongToHandle(fd);
    constexpr std::size_t most = std::size_t(1) << 30; // one WriteFile takes a DWORD's worth
    while (!bytes.empty()) {
        DWORD n = static_cast<DWORD>(bytes.size() < most ? bytes.size() : most);
        DWORD w = 0;
        if (!WriteFile(h, bytes.data(), n, &w, nullptr) || w == 0)
            return false;
        bytes.remove_prefix(w);
    }
    return true;
}
