// The registry of the unfinished temporary files, the same on every system: plain names in
// places of their own, which a signal handler reads without locking or allocating.

#include "files/tempfile.h"

#include <cstddef>
#include <cstring>

#include "files/ending.h"

namespace {

constexpr int places = 2;
constexpr std::size_t maxpath = 4096;

// "" where a place is free.
char temps[places][maxpath];

} // namespace

int registertemp(const char* path) {
    holdending hold; // the ending signals must not see a half-copied name
    std::size_t n = std::strlen(path);
    for (int i = 0; i < places; ++i) {
        if (temps[i][0] != '\0')
            continue;
        if (n >= maxpath)
            return -1;
        std::memcpy(temps[i], path, n);
        temps[i][n] = '\0';
        return i;
    }
    return -1;
}

void forgettemp(int place) {
    holdending hold;
    if (place >= 0 && place < places)
        temps[place][0] = '\0';
}

void droptemps() {
    holdending hold;
    droptempsnow();
}

void droptempsnow() {
    for (char* t : temps) {
        if (t[0] != '\0') {
            removenow(t);
            t[0] = '\0';
        }
    }
}
