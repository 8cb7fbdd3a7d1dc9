// Line input without the terminal: lines, words and the editing of keys typed ahead.

#include "console/lineinput.h"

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

std::string edited(std::string_view bytes, const lineedit& e) {
    std::string r;
    for (char ch : bytes) {
        int b = static_cast<unsigned char>(ch);
        if (b == e.erase || b == 0x7F || b == 0x08) {
            // One character back: in UTF-8 its continuation bytes go with it.
            while (!r.empty()) {
                unsigned char last = static_cast<unsigned char>(r.back());
                r.pop_back();
                if (!e.utf8 || (last & 0xC0) != 0x80)
                    break;
            }
        } else if (b == e.kill) {
            r.clear();
        } else {
            r += ch;
        }
    }
    return r;
}

std::string printable(std::string_view bytes) {
    std::string r;
    for (char ch : bytes)
        if (!iscontrol(ch))
            r += ch;
    return r;
}
