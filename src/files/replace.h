// The steps of a file's replacement that touch the file system, for savefile.cpp: one side of
// them for each platform.
#pragma once

#include <string>
#include <string_view>

#include "files/savefile.h"

// Finds the file `f.target` stands for (a link is written through, as an ordinary open for
// writing would, but only where the kernel's protected_symlinks rule would follow it, and never
// with `f.ownname`: a link there is replaced as a name), refuses one that may not be replaced,
// then creates the temporary file beside it and registers it. False on failure; nothing was
// created.
bool replbegin(savefile& f);

// Passes `bytes` to the temporary file whole, as the host's text files hold them (on Windows
// every line feed as carriage return and line feed), or as they are with `f.asis`. False when
// the write failed.
bool replwrite(savefile& f, std::string_view bytes);

// Syncs the temporary file and closes it, gives it the permission bits and owner it is to keep,
// renames it over the target and syncs the directory. False on failure; the temporary file is
// then closed but still there.
bool replput(savefile& f);

// Closes and removes the temporary file, if there is one, and forgets it.
void repldrop(savefile& f);

// What stands under `target` now: 1 a file, whose permission bits and owner are put in `keep`;
// 0 nothing; -1 something out of reach.
int replstat(const std::string& target, filekeep& keep);
