// Files read, every read checked: piece by piece into the caller's buffer, or whole into one
// buffer of the file's size (memory of its own, filled by reads; no growing copy) or appended
// to a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A regular file open for reading piece by piece; closed when it goes.
struct readsrc {
    int fd = -1;

    readsrc() = default;
    readsrc(const readsrc&) = delete;
    readsrc& operator=(const readsrc&) = delete;
    ~readsrc();
};

// Opens the regular file `name` for reading into `f`, which holds none yet. False when it
// cannot be opened or is no regular file (a FIFO put there never hangs the open).
bool readopen(const char* name, readsrc& f);

// Reads up to `room` bytes into `at`: how many came, 0 at the end of the file, -1 when the
// read failed (EIO and the like).
long long readpiece(readsrc& f, char* at, std::size_t room);

// Moves where the next readpiece of `f` starts to byte `at` of the file; false when it cannot.
bool readseek(readsrc& f, long long at);

struct readbuf {
    char* at = nullptr;
    std::size_t size = 0; // bytes read
    std::size_t room = 0; // bytes of memory held

    readbuf() = default;
    readbuf(const readbuf&) = delete;
    readbuf& operator=(const readbuf&) = delete;
    ~readbuf();

    std::string_view bytes() const { return {at, size}; }
};

// The size the open file `f` tells, or -1 when it tells none (a file under /proc, say).
long long readsize(readsrc& f);

// Gives `m` memory of its own for `room` bytes in all, keeping the bytes it holds (moved, where
// the memory cannot grow in place); false when the memory cannot be had, `m` then as it was.
bool readroom(readbuf& m, std::size_t room);

// Reads the whole of the regular file `name` into `m`, which holds nothing yet. False when
// it cannot be opened, is no regular file, or a read fails before its end (EIO and the like);
// `m` then holds nothing that may be trusted. An empty file is read, as no bytes.
bool readfile(const char* name, readbuf& m);

// Appends the whole of the regular file `name` to `bytes`, as readfile reads it. False when it
// cannot be opened, is no regular file, or a read fails before its end; `bytes` then holds
// nothing that may be trusted.
inline bool readwhole(const char* name, std::string& bytes) {
    readbuf m;
    if (!readfile(name, m))
        return false;
    bytes.append(m.bytes());
    return true;
}
