// Key decoding: terminal byte strings to the key codes the screens act on.

#include "console/keys.h"

#include <string>

namespace {

// The byte strings of the keys that give two codes.
struct keyseq {
    std::string_view bytes;
    int first, second;
};

constexpr keyseq keytable[] = {
    {"\x1b[A", key_prefix, key_up},    {"\x1bOA", key_prefix, key_up},
    {"\x1b[B", key_prefix, key_down},  {"\x1bOB", key_prefix, key_down},
    {"\x1b[C", key_prefix, key_right}, {"\x1bOC", key_prefix, key_right},
    {"\x1b[D", key_prefix, key_left},  {"\x1bOD", key_prefix, key_left},
    {"\x1b[H", key_prefix, 71},        {"\x1bOH", key_prefix, 71}, // Home
    {"\x1b[1~", key_prefix, 71},       {"\x1b[7~", key_prefix, 71},
    {"\x1b[F", key_prefix, 79},        {"\x1bOF", key_prefix, 79}, // End
    {"\x1b[4~", key_prefix, 79},       {"\x1b[8~", key_prefix, 79},
    {"\x1b[5~", key_prefix, 73},       {"\x1b[6~", key_prefix, 81}, // PgUp, PgDn
    {"\x1b[2~", key_prefix, 82},       {"\x1b[3~", key_prefix, 83}, // Insert, Delete
    {"\x1bOP", key_fprefix, 59},       {"\x1bOQ", key_fprefix, 60}, // F1..F4
    {"\x1bOR", key_fprefix, 61},       {"\x1bOS", key_fprefix, 62},
    {"\x1b[11~", key_fprefix, 59},     {"\x1b[12~", key_fprefix, 60},
    {"\x1b[13~", key_fprefix, 61},     {"\x1b[14~", key_fprefix, 62},
    {"\x1b[15~", key_fprefix, 63},     {"\x1b[17~", key_fprefix, 64}, // F5, F6
    {"\x1b[18~", key_fprefix, 65},     {"\x1b[19~", key_fprefix, 66},
    {"\x1b[20~", key_fprefix, 67},     {"\x1b[21~", key_fprefix, 68}, // F9, F10
    {"\x1b[[A", key_fprefix, 59},      {"\x1b[[B", key_fprefix, 60},  // Linux console
    {"\x1b[[C", key_fprefix, 61},      {"\x1b[[D", key_fprefix, 62},
    {"\x1b[[E", key_fprefix, 63},
};

keycode one(std::size_t used, int code) {
    keycode k;
    k.used = static_cast<int>(used);
    k.count = 1;
    k.codes[0] = code;
    return k;
}

keycode need() {
    return keycode{};
}

const keyseq* lookup(std::string_view seq) {
    for (const keyseq& k : keytable)
        if (k.bytes == seq)
            return &k;
    return nullptr;
}

keycode fromseq(std::string_view seq) {
    // A key with Shift, Ctrl or Alt held ("ESC [ 1 ; 5 A") is one of the other sequences.
    const keyseq* k = lookup(seq);
    if (!k)
        return one(seq.size(), key_fprefix);
    keycode r;
    r.used = static_cast<int>(seq.size());
    r.count = 2;
    r.codes[0] = k->first;
    r.codes[1] = k->second;
    return r;
}

// One character of several bytes in UTF-8: its Windows-1251 byte, or '?'.
keycode utf8key(std::string_view in, bool settled) {
    std::size_t len = static_cast<std::size_t>(utf8len(static_cast<unsigned char>(in[0])));
    if (len == 0)
        return one(1, '?');
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= in.size())
            return settled ? one(k, '?') : need();
        if ((static_cast<unsigned char>(in[k]) & 0xC0) != 0x80)
            return one(k, '?');
    }
    std::size_t used = 0;
    char32_t cp = utf8decode(in, used);
    int b = cp == nocodepoint ? -1 : storagebyte(cp);
    return one(used, b < 0 ? '?' : b);
}

// A key starting with ESC: a lone ESC, a control sequence (CSI or SS3), or ESC and one more
// key (Alt held). Every byte of a sequence is consumed with it.
keycode escape(std::string_view in, coding c, bool settled) {
    if (in.size() == 1)
        return settled ? one(1, key_esc) : need();
    unsigned char b1 = static_cast<unsigned char>(in[1]);
    if (b1 == '[' || b1 == 'O') {
        if (b1 == '[' && in.size() > 2 && in[2] == '[') { // the Linux console's F1..F5
            if (in.size() == 3)
                return settled ? one(3, key_fprefix) : need();
            unsigned char f = static_cast<unsigned char>(in[3]);
            if (f < 0x40 || f > 0x7E)
                return one(3, key_fprefix);
            return fromseq(in.substr(0, 4));
        }
        // Parameter bytes 0x30..0x3F and intermediate bytes 0x20..0x2F, then a final byte.
        std::size_t i = 2;
        while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x3F)
            ++i;
        if (i == in.size())
            return settled ? one(i, key_fprefix) : need();
        unsigned char f = static_cast<unsigned char>(in[i]);
        if (f < 0x40 || f > 0x7E) // cut off by a byte that cannot end it
            return one(i, key_fprefix);
        return fromseq(in.substr(0, i + 1));
    }
    if (b1 == 0x1b) {
        keycode inner = keydecode(in.substr(1), c, settled);
        return inner.used == 0 ? need() : one(static_cast<std::size_t>(inner.used) + 1, 0);
    }
    if (c == coding::utf8 && b1 >= 0x80) {
        keycode inner = utf8key(in.substr(1), settled);
        return inner.used == 0 ? need() : one(static_cast<std::size_t>(inner.used) + 1, 0);
    }
    return one(2, key_fprefix);
}

} // namespace

keycode keydecode(std::string_view in, coding c, bool settled) {
    unsigned char b = static_cast<unsigned char>(in[0]);
    if (b == 0x1b)
        return escape(in, c, settled);
    if (b == '\r' || b == '\n')
        return one(1, key_enter);
    if (b < 0x80)
        return one(1, b);
    if (c == coding::utf8)
        return utf8key(in, settled);
    if (c == coding::cp1251)
        return one(1, cp1251_upper[b - 0x80] == 0 ? '?' : b);
    // A letter of a single-byte console gives its Windows-1251 byte, as in UTF-8.
    std::string storage;
    bool ok = fromcon(in.substr(0, 1), c, storage);
    return one(1, ok ? static_cast<unsigned char>(storage[0]) : '?');
}
