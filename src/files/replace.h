// The system's steps of a file's replacement, one side of them for each platform; savefile.cpp
// keeps the record and the order of the steps. A handle is the platform's: a descriptor, or a
// Windows handle's value as HandleToLong gives it; -1 is none.
#pragma once

#include <string>

#include "files/fault.h"
#include "files/perms.h"

// True on a system whose text files end their lines with carriage return and line feed.
extern const bool crlftext;

// How long a replacement that another program's hold refuses (fault.h's passing kinds) is
// tried again, in milliseconds: on Windows an antivirus, an indexer or a cloud-sync program
// holds a new file for a moment; on POSIX no hold refuses a rename, so none.
extern const int holdretryms;

// Waits `ms` milliseconds before a step is tried again.
void pausems(int ms);

// The kind of what keeps `target` from being replaced now, tried before a filling's first
// question: on Windows it is opened for deletion with every sharing allowed, which another
// program's open handle without FILE_SHARE_DELETE refuses; fault::none when nothing does (or
// `target` is not there).
fault heldnow(const std::string& target);

// Whether `target` may be replaced, and where: a link is written through, as an ordinary open
// for writing would, but only where the kernel's protected_symlinks rule would follow it, and
// `target` becomes the name it leads to; with `ownname` (the program's own file) a link there
// is replaced as a name, never written through. The permission bits (never setuid, setgid or
// sticky) and owner of the file found there are put in `found`, as the open file tells them,
// so that a link planted later changes nothing of them.
bool replaceable(std::string& target, bool ownname, fileperms& found);

// Whether there is room for the file `name`: something stands under the name already, or its
// directory takes a new file. (On Windows a folder's access list is not judged here: the
// temporary file's creation tells.)
bool roomfor(const std::string& name);

// Creates a temporary file of a fresh name beside `target`, puts its name in `temp` and
// returns its handle; -1 when it cannot be made.
int tempbeside(const std::string& target, std::string& temp);

// Syncs the temporary file `temp`, open as `handle`, gives it the permission bits and owner of
// `perms` when known, else a new file's (0666 less the umask), and closes it, also on failure.
// False when a step failed.
bool tempclose(int handle, const std::string& temp, const fileperms& perms);

// Renames `temp` over `target` and makes that durable. False when the rename failed.
bool tempinplace(const std::string& temp, const std::string& target);

// Gives the closed temporary file `temp` the name `name` when nothing stands there (a link
// there is something), and makes that durable. False when it keeps its own name.
bool tempkeepas(const std::string& temp, const std::string& name);

// Closes `handle` without syncing it: the file is to be dropped.
void tempabandon(int handle);
