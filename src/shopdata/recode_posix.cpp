// The way back to Windows-1251 on POSIX: the iconv command, the byte-order mark cut off first,
// since iconv takes it for a character that Windows-1251 lacks.
#include "shopdata/recode.h"

#include "text/codepage.h"

std::string recodehint(dbcharset c) {
    std::string s;
    s += "перекодируйте его командой\n  "_w;
    if (c == dbcharset::utf8bom)
        s += "tail -c +4 db.dat | iconv -f UTF-8 -t CP1251 > db1251.dat &&\n  ";
    else
        s.append("iconv -f ")
            .append(c == dbcharset::utf16 ? "UTF-16" : "UTF-8")
            .append(" -t CP1251 db.dat > db1251.dat && ");
    return s + "mv db1251.dat db.dat\n";
}
