// A Windows command line split into arguments, by the rules of Microsoft's C runtime.
//
// The program's name, first, ends at the first blank or tab, or, when it starts with a
// quotation mark, at the next one; nothing in it is an escape. Then: arguments are parted by
// blanks and tabs; a quotation mark starts or ends a quoted part, in which blanks and tabs
// belong to the argument; 2n backslashes before a quotation mark are n backslashes and the mark
// is a quote, 2n+1 are n backslashes and a literal mark; backslashes before anything else are
// literal; inside a quoted part "" is a literal mark that ends the part (msvcrt, which the
// program links, does so: a"b"" c d is ab", c, d).
#include "shell/cmdline.h"

namespace {

bool blank(char16_t c) {
    return c == u' ' || c == u'\t';
}

// Appends the UTF-8 form of code point `cp`.
void pututf8(std::string& s, char32_t cp) {
    auto byte = [&s](char32_t v) { s += static_cast<char>(v); };
    if (cp < 0x80) {
        byte(cp);
    } else if (cp < 0x800) {
        byte(0xC0 | (cp >> 6));
        byte(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        byte(0xE0 | (cp >> 12));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    } else {
        byte(0xF0 | (cp >> 18));
        byte(0x80 | ((cp >> 12) & 0x3F));
        byte(0x80 | ((cp >> 6) & 0x3F));
        byte(0x80 | (cp & 0x3F));
    }
}

// UTF-16 to UTF-8; a lone surrogate is U+FFFD.
std::string utf8of(std::u16string_view w) {
    std::string s;
    for (std::size_t i = 0; i < w.size(); ++i) {
        char32_t c = w[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 &&
            w[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        pututf8(s, c);
    }
    return s;
}

} // namespace

std::vector<std::string> splitcmdline(std::u16string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    // The program's name.
    std::u16string arg;
    if (i < line.size() && line[i] == u'"') {
        std::size_t end = line.find(u'"', 1);
        arg = line.substr(1, end == std::u16string_view::npos ? end : end - 1);
        i = end == std::u16string_view::npos ? line.size() : end + 1;
    }
    for (; i < line.size() && !blank(line[i]); ++i)
        arg += line[i];
    args.push_back(utf8of(arg));
    for (;;) {
        while (i < line.size() && blank(line[i]))
            ++i;
        if (i >= line.size())
            return args;
        arg.clear();
        bool quoted = false;
        while (i < line.size() && (quoted || !blank(line[i]))) {
            std::size_t slashes = 0;
            for (; i < line.size() && line[i] == u'\\'; ++i)
                ++slashes;
            if (i >= line.size() || line[i] != u'"') {
                arg.append(slashes, u'\\');
                if (slashes == 0)
                    arg += line[i++];
                continue;
            }
            arg.append(slashes / 2, u'\\');
            if (slashes % 2 == 1) {
                arg += u'"';
            } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                arg += u'"';
                quoted = false;
                ++i;
            } else {
                quoted = !quoted;
            }
            ++i;
        }
        args.push_back(utf8of(arg));
    }
}
