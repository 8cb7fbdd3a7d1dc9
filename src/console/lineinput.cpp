// Line input without the terminal: lines, words, and the program's own editing of a typed line.

#include "console/lineinput.h"

#include "console/keys.h"
#include "text/codepage.h"
#include "text/words.h"

bool takeline(std::string& in, std::string& line, std::size_t from) {
    std::size_t e = in.find_first_of("\r\n", from);
    if (e == std::string::npos)
        return false;
    if (in[e] == '\r' && e + 1 < in.size() && in[e + 1] == '\n')
        ++e;
    line = in.substr(0, e + 1);
    in.erase(0, e + 1);
    return true;
}

bool takelast(std::string& in, std::string& line) {
    if (in.empty())
        return false;
    line = std::move(in);
    in.clear();
    return true;
}

std::string nextword(std::string& line) {
    std::size_t b = skipspace(line, 0);
    std::size_t e = wordend(line, b);
    std::string w = line.substr(b, e - b);
    line.erase(0, e);
    return w;
}

namespace {

unsigned char byteat(std::string_view s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// The bytes of the last character of `line`: in UTF-8 a lead byte with its continuation bytes,
// when they make one whole character; else one byte, as the key decoder took a stray byte.
std::size_t lastchar(std::string_view line, bool utf8) {
    std::size_t n = line.size();
    if (!utf8 || n == 0)
        return n == 0 ? 0 : 1;
    for (std::size_t k = 1; k <= 4 && k <= n; ++k) {
        unsigned char b = byteat(line, n - k);
        if ((b & 0xC0) != 0x80)
            return utf8len(b) == static_cast<int>(k) ? k : 1;
    }
    return 1;
}

// Takes the last character off `line`, rubbing it out on the screen.
void eraselast(std::string& line, bool utf8, linestep& s) {
    std::size_t n = lastchar(line, utf8);
    line.resize(line.size() - n);
    s.rubout += "\b \b";
    s.unshown += n;
}

// Takes back the last word and the blanks after it, as a terminal's word erase does.
void eraseword(std::string& line, bool utf8, linestep& s) {
    while (!line.empty() && isspacebyte(line.back()))
        eraselast(line, utf8, s);
    while (!line.empty() && !isspacebyte(line.back()))
        eraselast(line, utf8, s);
}

// A key of one byte: Enter, the editing keys, and the control keys that change nothing.
linestep controlkey(std::string& line, int b, const lineedit& e) {
    linestep s;
    if (b == '\r' || b == '\n') {
        line += '\n';
        s.echo.push_back('\n');
        s.act = lineact::done;
    } else if (b == e.erase || b == 0x7F || b == 0x08) {
        if (!line.empty())
            eraselast(line, e.utf8, s);
    } else if (b == e.kill || b == 0x15) {
        while (!line.empty())
            eraselast(line, e.utf8, s);
    } else if (b == e.werase || b == 0x17) {
        eraseword(line, e.utf8, s);
    } else if ((b == e.eof || b == 0x04) && line.empty()) {
        s.act = lineact::ended;
    }
    return s;
}

// A C1 control character in UTF-8 (U+0080..U+009F): no character to show, as a control byte.
bool c1control(std::string_view bytes, bool utf8) {
    return utf8 && bytes.size() == 2 && byteat(bytes, 0) == 0xC2 && byteat(bytes, 1) < 0xA0;
}

} // namespace

linestep editkey(std::string& line, const linekey& key, const lineedit& e) {
    linestep s;
    if (key.bytes.empty())
        return s;
    if (key.seq) {
        if (key.code == key_esc) {
            s.act = lineact::left;
            s.echo.push_back('\n');
        }
        return s;
    }
    int b = byteat(key.bytes, 0);
    // The erase and kill characters set with stty may be printable ones, as in line mode.
    bool editing = b == e.erase || b == e.kill || b == e.werase;
    if (key.bytes.size() == 1 && (editing || iscontrol(key.bytes[0])))
        return controlkey(line, b, e);
    if (c1control(key.bytes, e.utf8))
        return s;
    line += key.bytes;
    s.echo = key.bytes;
    return s;
}
