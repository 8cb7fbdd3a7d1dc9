// The way back to Windows-1251 on Windows: Notepad saves a text in the system's ANSI code
// page, Windows-1251 on a Russian Windows.
#include "shopdata/recode.h"

#include "text/codepage.h"

std::string recodehint(dbcharset) {
    return std::string(
        "откройте его в Блокноте и сохраните командой «Сохранить как» в кодировке ANSI\n"_w);
}
