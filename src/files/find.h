// The file-exists probes used before db.dat and out.dat are read, and the empty db.dat made.
#pragma once

// 1 when the named file is a regular file that can be opened for reading, else 0 (also for a
// directory, a FIFO or a device). The file is left closed and unchanged.
int find(const char* name);

// True when something stands under `name`, readable or not, so that a failed find means "there
// but unreadable" rather than "missing". A dangling link stands for no file.
bool present(const char* name);

// True when `name` is, or leads through, a link that is not followed, neither for reading nor
// for writing: one in a world-writable sticky directory (such as /tmp) that belongs neither to
// the user running the program nor to the directory's owner, as the kernel's protected_symlinks
// rule has it. Another user may have planted it there.
bool foreignlink(const char* name);

// Creates `name` empty, as an ordinary fopen would (0666 less the umask); never touches a file
// that is already there. A dangling link is written through where it may be followed (as
// savebegin follows one): the file it names is created. False when it could not be created.
bool makeempty(const char* name);
