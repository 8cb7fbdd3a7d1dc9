// The whole-file read, the same on every system: its pieces appended to the caller's string.

#include "files/readfile.h"

bool readwhole(const char* name, std::string& bytes) {
    readsrc f;
    if (!readopen(name, f))
        return false;
    constexpr std::size_t piece = 64 * 1024;
    for (;;) {
        std::size_t at = bytes.size();
        bytes.resize(at + piece);
        long long n = readpiece(f, bytes.data() + at, piece);
        bytes.resize(at + static_cast<std::size_t>(n > 0 ? n : 0));
        if (n <= 0)
            return n == 0;
    }
}
