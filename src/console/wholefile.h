// Reading a whole file into memory, telling a read error apart from an empty file.
#pragma once

#include <string>

// Appends the whole of the regular file `name` to `bytes`. False when it cannot be opened, is
// no regular file, or a read fails before its end (EIO and the like); `bytes` then holds
// nothing that may be trusted.
bool readwhole(const char* name, std::string& bytes);
