// The file-exists probe used before db.dat and out.dat are read.
#pragma once

// 1 when the named file is a regular file that can be opened for reading, else 0 (also for a
// directory, a FIFO or a device). The file is left closed and unchanged.
int find(const char* name);
