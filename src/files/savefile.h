// Files replaced whole: a temporary file of a fresh name in the same directory is written,
// synced and renamed over the target, so the old file stays intact until the new one is
// complete.
#pragma once

#include <string>
#include <string_view>

#include "files/fault.h"
#include "files/perms.h"
#include "files/readfile.h"

struct savefile {
    std::string target;   // the file being replaced, such as "db.dat"
    std::string temp;     // the temporary file while it is there
    int handle = -1;      // the temporary file's, while open: the platform's (replace.h); -1 none
    int place = -1;       // the temporary file's place in the registry
    bool failed = false;  // a step went wrong; commit then refuses
    std::string pending;  // written but not yet passed to the file: one write call a batch
    fileperms found;      // what the file found at the start has (unknown: none was there)
    fileperms from;       // when known, what the new file gets instead of the found one's
    bool spare = false;   // a failing commit leaves the whole new content for savespare
    bool ownname = false; // the program's own file: a link in its place is replaced as a name
    bool asis = false;    // the bytes go in as they are (a copy), not as the host's text
    fault why = fault::none; // the kind of the first step that failed, as the user is told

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

// What keeps `target` from being replaced now: on Windows another program holding it open
// (fault::held) or refusing its deletion; fault::none when nothing does, or it is not there.
// For the start of a filling, before anything is typed.
fault saveheld(const std::string& target);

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

// The backup copy of the file a replacement replaces, begun with it: the old content is opened
// (its first piece read) and the copy's name checked at the start, so that what the copy needs
// is known to be there before its end.
struct savebak {
    std::string copy;  // the copy's name; "" when there is nothing to back up
    savefile k;        // the copy's replacement, at the end
    readsrc src;       // the old content
    std::string first; // its first piece; "" for an empty file, which needs no copy
    fileperms was;     // its permission bits and owner, which the copy gets
};

// Starts the backup `copy` of what `f`, begun, replaces. A target that is empty or not there
// needs no copy. False when the copy could not be made: `copy` can be neither replaced nor made
// as a name, or the old content cannot be read. Nothing is created.
bool backupbegin(savebak& b, const savefile& f, const std::string& copy);

// Before savecommit: writes out the new content of `f`, then streams the old content into the
// copy begun with `b` and puts it in place. When the new content cannot be written, no copy is
// made and savecommit refuses. True also when there was nothing to back up; false when the copy
// failed, `copy` then as it was and `f` still unfinished.
bool backupmake(savebak& b, savefile& f);

// Before savecommit: writes out the new content, then makes `copy` a backup of what the target
// holds now (the same bytes, permission bits and, where allowed, owner), replaced whole like the
// target. When the new content cannot be written, no copy is made and savecommit refuses. A target
// that is empty, or no longer there, has nothing to back up: no copy is made and `copy` is left
// alone. False when the copy could not be made; `copy` is then as it was, and `f` still
// unfinished.
bool savebackup(savefile& f, const std::string& copy);

// Keeps the new content of `f` as a file of its own when it cannot be put in place (its backup
// or its commit failed; `f.spare` set before the commit): written out, synced and named `spare`
// when nothing stands under that name, else left under its temporary name, and out of the
// registry, so that it outlives the run. The name it keeps is put in `keptas`. False when the
// new content could not be written out whole; it is then dropped.
bool savespare(savefile& f, const std::string& spare, std::string& keptas);

// Drops an unfinished temporary file; the target stays as it was.
void savedrop(savefile& f);

// The whole of savebegin, savewrite and savecommit for bytes already at hand.
bool savewhole(const std::string& target, std::string_view bytes, fault* why = nullptr);
