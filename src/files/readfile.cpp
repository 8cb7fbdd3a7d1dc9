// The whole-file read, the same on every system: the file's size in one buffer, grown only for a
// file that grew since, filled piece by piece.

#include "files/readfile.h"

#include <cstdint>

bool readfile(const char* name, readbuf& m) {
    readsrc f;
    if (!readopen(name, f))
        return false;
    // One byte more than the file holds lets the read that finds its end come at once. A file
    // that tells no size starts with a page or so.
    long long size = readsize(f);
    if (!readroom(m, size > 0 ? static_cast<std::size_t>(size) + 1 : 65536))
        return false;
    for (;;) {
        if (m.size == m.room && (m.room > SIZE_MAX / 2 || !readroom(m, 2 * m.room)))
            return false;
        long long n = readpiece(f, m.at + m.size, m.room - m.size);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        m.size += static_cast<std::size_t>(n);
    }
}
