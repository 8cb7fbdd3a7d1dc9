// The POSIX side's walk along a chain of links to the file a write lands on, for the files
// room's own POSIX files only.
#pragma once

#include <string>

// The directory `path` stands in: "." for a bare name.
std::string dirof(const std::string& path);

// Follows the links standing at `path`, one by one, to the name a write through them lands on,
// and puts that name in `path` (unchanged when no link stands there). A link is followed only
// where the kernel's protected_symlinks rule would follow it: outside a world-writable sticky
// directory, or when it belongs to the user running the program or to its directory's owner.
// False when a link of the chain may not be followed (`refused` then set, where given), cannot
// be read, or the chain loops.
bool linkend(std::string& path, bool* refused = nullptr);
