// The advisory lock a filling of a file holds, so that two copies of the program never fill the
// same file at once.
#pragma once

#include <cstdint>

// A lock this process holds on a file. It ends with unlockfile, with the record, or with the
// process, however that ends: nothing of it outlives the program, and it leaves no file behind.
struct filelock {
    std::intptr_t handle = -1; // the platform's handle of the locked file; -1: none

    filelock() = default;
    filelock(const filelock&) = delete;
    filelock& operator=(const filelock&) = delete;
    ~filelock();
};

enum class lockstate {
    held,         // the lock is taken
    busy,         // another process of the same user holds it
    otheruser,    // a process of another user holds it
    otherprogram, // a lock of another kind keeps it off (a reader's lock of the whole file)
    unsupported   // it could not be taken for another reason (no such file, not writable, no
                  // locks there)
};

// Takes the lock on the file `name` without waiting; `l` holds nothing yet. The lock is on the
// file that stands under `name` when it is taken, also when another process has just replaced
// it with a rename.
lockstate lockfile(filelock& l, const char* name);

// Lets the lock go, if `l` holds one.
void unlockfile(filelock& l);

inline filelock::~filelock() {
    unlockfile(*this);
}
