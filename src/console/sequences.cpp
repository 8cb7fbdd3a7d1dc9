// The program's sequences made and told apart: the cursor's moves, and the output split into text
// and sequences for a console that cannot take them.
#include "console/sequences.h"

namespace {

std::string move(int n, char dir) {
    return n == 1 ? std::string("\x1b[") + dir : "\x1b[" + std::to_string(n) + dir;
}

// A cursor move at the head of `s` (ESC [, digits, A, C or D); a piece of no bytes when there
// is none.
vtpiece cursormove(std::string_view s) {
    vtpiece p;
    std::size_t i = 2;
    int n = 0;
    if (!s.starts_with("\x1b["))
        return p;
    for (; i < s.size() && i < 8 && s[i] >= '0' && s[i] <= '9'; ++i)
        n = n * 10 + (s[i] - '0');
    if (i == s.size() || (s[i] != 'A' && s[i] != 'C' && s[i] != 'D'))
        return p;
    p.act = s[i] == 'A' ? vtact::up : s[i] == 'C' ? vtact::right : vtact::left;
    p.bytes = s.substr(0, i + 1);
    p.count = n == 0 ? 1 : n;
    return p;
}

} // namespace

std::string seq_up(int n) {
    return move(n, 'A');
}

std::string seq_right(int n) {
    return move(n, 'C');
}

std::string seq_left(int n) {
    return move(n, 'D');
}

std::vector<vtpiece> vtpieces(std::string_view out) {
    std::vector<vtpiece> pieces;
    std::size_t text = 0; // where the run of text not yet given starts
    for (std::size_t i = out.find('\x1b'); i != std::string_view::npos; i = out.find('\x1b', i)) {
        vtpiece found = cursormove(out.substr(i));
        for (const vtseq& s : vtsequences)
            if (out.substr(i).starts_with(s.bytes))
                found = vtpiece{s.act, s.bytes};
        if (found.bytes.empty()) {
            ++i; // an ESC of none of them goes as text
            continue;
        }
        if (i > text)
            pieces.push_back({vtact::text, out.substr(text, i - text)});
        pieces.push_back(found);
        i += found.bytes.size();
        text = i;
    }
    if (text < out.size())
        pieces.push_back({vtact::text, out.substr(text)});
    return pieces;
}
