// The file-exists probe used before db.dat and out.dat are read.
#pragma once

// 1 when the named file is a regular file that can be opened for reading, else 0 (also for a
// directory, a FIFO or a device). The file is left closed and unchanged.
int find(const char* name);

// True when something stands under `name`, readable or not, so that a failed find means "there
// but unreadable" rather than "missing". A dangling link stands for no file.
bool present(const char* name);
