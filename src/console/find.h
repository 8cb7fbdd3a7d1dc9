// The file-exists probe used before db.dat and out.dat are read.
#pragma once

// 1 when the named file can be opened for reading (a directory cannot), else 0. The file is
// left closed and unchanged.
int find(const char* name);
