// Whole files read into memory, every read checked: into one mapping of the file's size, no
// growing copy, with its pages given back as the reader passes them; or appended to a string.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct mappedfile {
    char* at = nullptr;
    std::size_t size = 0;    // bytes read
    std::size_t room = 0;    // bytes mapped
    std::size_t dropped = 0; // bytes from the start already given back

    mappedfile() = default;
    mappedfile(const mappedfile&) = delete;
    mappedfile& operator=(const mappedfile&) = delete;
    ~mappedfile();

    std::string_view bytes() const { return {at, size}; }
};

// Reads the whole of the regular file `name` into `m`, which holds nothing yet. False when
// it cannot be opened, is no regular file, or a read fails before its end (EIO and the like);
// `m` then holds nothing that may be trusted. An empty file is read, as no bytes.
bool readmapped(const char* name, mappedfile& m);

// The bytes before `upto` are no longer needed: their whole pages go back to the system.
// They must not be read again.
void dropbefore(mappedfile& m, std::size_t upto);

// Appends the whole of the regular file `name` to `bytes`, as readmapped reads it. False when it
// cannot be opened, is no regular file, or a read fails before its end; `bytes` then holds
// nothing that may be trusted.
bool readwhole(const char* name, std::string& bytes);
