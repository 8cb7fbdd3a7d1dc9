// Regular files read, every read checked: piece by piece into the caller's buffer, or whole,
// appended to a string.
#pragma once

#include <cstddef>
#include <string>

#include "files/perms.h"

// A regular file open for reading piece by piece; closed when it goes.
struct readsrc {
    int handle = -1; // the platform's: a descriptor, or a Windows handle's value; -1 none

    readsrc() = default;
    readsrc(const readsrc&) = delete;
    readsrc& operator=(const readsrc&) = delete;
    ~readsrc();
};

// Opens the regular file `name` for reading into `f`, which holds none yet. A link is followed
// by the rule writes follow (foreignlink, find.h). False when it cannot be opened, is no regular
// file (a FIFO put there never hangs the open) or stands behind a link that is not followed.
bool readopen(const char* name, readsrc& f);

// Closes `f`, if it is open; as its end does.
void readclose(readsrc& f);

// The permission bits (never setuid, setgid or sticky) and owner of the open file `f`.
bool readperms(readsrc& f, fileperms& perms);

// Reads up to `room` bytes into `at`: how many came, 0 at the end of the file, -1 when the
// read failed (EIO and the like).
long long readpiece(readsrc& f, char* at, std::size_t room);

// Moves where the next readpiece of `f` starts to byte `at` of the file; false when it cannot.
bool readseek(readsrc& f, long long at);

// Appends the whole of the regular file `name` to `bytes`, piece by piece. False when it cannot
// be opened, is no regular file, or a read fails before its end; `bytes` then holds nothing
// that may be trusted. An empty file is read, as no bytes.
bool readwhole(const char* name, std::string& bytes);
