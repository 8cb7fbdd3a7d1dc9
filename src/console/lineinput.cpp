// Line input without the terminal: lines and words.

#include "console/lineinput.h"

#include "text/words.h"

// Consumes input from the front of the caller's strings: each line or word handed out is erased
// from its source.
bool takeline(std::string& in, std::string& line, std::size_t from) {
    std::size_t e = in.find_first_of("\r\n", from);
    if (e == std::string::npos)
        return false;
    if (in[e] == '\r' && e + 1 < in.size() && in[e + 1] == '\n')
        ++e;
    // `from` only shortens the search; the line still starts at byte 0.
    line = in.substr(0, e + 1);
    in.erase(0, e + 1);
    return true;
}

bool takelast(std::string& in, std::string& line) {
    if (in.empty())
        return false;
    line = std::move(in);
    // A moved-from string's value is unspecified, so it is emptied explicitly.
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
