// Files replaced whole: a temporary file of a fresh name in the same directory is written,
// synced and renamed over the target, so the old file stays intact until the new one is
// complete.
#pragma once

#include <string>
#include <string_view>

#include "files/perms.h"

struct savefile {
    std::string target;   // the file being replaced, such as "db.dat"
    std::string temp;     // the temporary file while it is there
    int handle = -1;      // the temporary file's, while open: the platform's (replace.h); -1 none
    int place = -1;       // the temporary file's place in the registry
    bool failed = false;  // a step went wrong; commit then refuses
    std::string pending;  // written but not yet passed to the file: one write call a batch
    fileperms from;       // when known, what the new file gets instead of the old one's
    bool ownname = false; // the program's own file: a link in its place is replaced as a name
    bool asis = false;    // the bytes go in as they are (a copy), not as the host's text

    savefile() = default;
    savefile(const savefile&) = delete;
    savefile& operator=(const savefile&) = delete;
    // Drops an unfinished temporary file, so that one cut short by a failure (memory running
    // out, say) neither stays behind nor keeps its place in the registry.
    ~savefile();
};

// Starts replacing `target`: refuses a target that exists but is not writable for the user, or
// stands behind a link that may not be followed, creates the temporary file and registers it for
// clean-up. False on failure (nothing was created). With `ownname` (the program's own file) a
// link at `target` is replaced as a name, never written through.
bool savebegin(savefile& f, const std::string& target, bool ownname = false);

// Appends bytes, gathered into batches (no one sees the file before the commit anyway); false
// (and `failed` set) when the write of a batch fails.
bool savewrite(savefile& f, std::string_view bytes);

// Passes what is gathered to the file now, so that a failing write shows at once; false (and
// `failed` set) when it fails.
bool saveflush(savefile& f);

// Syncs the temporary file, gives it the old file's permission bits (or 0666 less the umask
// for a new file), renames it over the target and syncs the directory. False on any failure;
// the temporary file is then removed and the target left as it was.
bool savecommit(savefile& f);

// Before savecommit: writes out the new content, then makes `copy` a backup of what the target
// holds now (the same bytes, permission bits and, where allowed, owner), replaced whole like the
// target. When the new content cannot be written, no copy is made and savecommit refuses. A target
// that is empty, or no longer there, has nothing to back up: no copy is made and `copy` is left
// alone. False when the copy could not be made; `copy` is then as it was, and `f` still
// unfinished.
bool savebackup(savefile& f, const std::string& copy);

// Drops an unfinished temporary file; the target stays as it was.
void savedrop(savefile& f);

// The whole of savebegin, savewrite and savecommit for bytes already at hand.
bool savewhole(const std::string& target, std::string_view bytes);
