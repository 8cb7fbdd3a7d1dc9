// Whole files read into memory, every read checked: into one buffer of the file's size (memory
// of its own, filled by reads; no growing copy), with its pages given back as the reader
// passes them; or appended to a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct readbuf {
    char* at = nullptr;
    std::size_t size = 0;    // bytes read
    std::size_t room = 0;    // bytes of memory held
    std::size_t dropped = 0; // bytes from the start already given back

    readbuf() = default;
    readbuf(const readbuf&) = delete;
    readbuf& operator=(const readbuf&) = delete;
    ~readbuf();

    std::string_view bytes() const { return {at, size}; }
};

// Reads the whole of the regular file `name` into `m`, which holds nothing yet. False when
// it cannot be opened, is no regular file, or a read fails before its end (EIO and the like);
// `m` then holds nothing that may be trusted. An empty file is read, as no bytes.
bool readfile(const char* name, readbuf& m);

// The bytes before `upto` are no longer needed: their whole pages go back to the system.
// They must not be read again.
void dropbefore(readbuf& m, std::size_t upto);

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
