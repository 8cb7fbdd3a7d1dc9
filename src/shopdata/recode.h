// The way back to Windows-1251 for a db.dat written in another encoding, as a user of this
// system takes it: iconv on POSIX (recode_posix.cpp), Notepad on Windows (recode_win.cpp).
#pragma once

#include <string>

#include "shopdata/charset.h"

// What to do to db.dat, written in `c`, so that it loads: Windows-1251 lines, each ended by
// "\n".
std::string recodehint(dbcharset c);
