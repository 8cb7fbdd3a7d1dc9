// The output split into text and the program's sequences, for a console that cannot take them.
#include "console/sequences.h"

std::vector<vtpiece> vtpieces(std::string_view out) {
    std::vector<vtpiece> pieces;
    std::size_t text = 0; // where the run of text not yet given starts
    for (std::size_t i = out.find('\x1b'); i != std::string_view::npos; i = out.find('\x1b', i)) {
        const vtseq* found = nullptr;
        for (const vtseq& s : vtsequences)
            if (out.substr(i).starts_with(s.bytes))
                found = &s;
        if (!found) {
            ++i; // an ESC of none of them goes as text
            continue;
        }
        if (i > text)
            pieces.push_back({vtact::text, out.substr(text, i - text)});
        pieces.push_back({found->act, found->bytes});
        i += found->bytes.size();
        text = i;
    }
    if (text < out.size())
        pieces.push_back({vtact::text, out.substr(text)});
    return pieces;
}
