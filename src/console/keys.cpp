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
    {"\x1b[A", key_prefix, key_up},        {"\x1bOA", key_prefix, key_up},
    {"\x1b[B", key_prefix, key_down},      {"\x1bOB", key_prefix, key_down},
    {"\x1b[C", key_prefix, key_right},     {"\x1bOC", key_prefix, key_right},
    {"\x1b[D", key_prefix, key_left},      {"\x1bOD", key_prefix, key_left},
    {"\x1b[H", key_prefix, key_home},      {"\x1bOH", key_prefix, key_home}, // Home
    {"\x1b[1~", key_prefix, key_home},     {"\x1b[7~", key_prefix, key_home},
    {"\x1b[F", key_prefix, key_end},       {"\x1bOF", key_prefix, key_end}, // End
    {"\x1b[4~", key_prefix, key_end},      {"\x1b[8~", key_prefix, key_end},
    {"\x1b[5~", key_prefix, key_pgup},     {"\x1b[6~", key_prefix, key_pgdn},   // PgUp, PgDn
    {"\x1b[2~", key_prefix, key_insert},   {"\x1b[3~", key_prefix, key_delete}, // Insert, Delete
    {"\x1bOP", key_fprefix, key_f1},       {"\x1bOQ", key_fprefix, key_f1 + 1}, // F1..F4
    {"\x1bOR", key_fprefix, key_f1 + 2},   {"\x1bOS", key_fprefix, key_f1 + 3},
    {"\x1b[11~", key_fprefix, key_f1},     {"\x1b[12~", key_fprefix, key_f1 + 1},
    {"\x1b[13~", key_fprefix, key_f1 + 2}, {"\x1b[14~", key_fprefix, key_f1 + 3},
    {"\x1b[15~", key_fprefix, key_f1 + 4}, {"\x1b[17~", key_fprefix, key_f1 + 5}, // F5, F6
    {"\x1b[18~", key_fprefix, key_f1 + 6}, {"\x1b[19~", key_fprefix, key_f1 + 7},
    {"\x1b[20~", key_fprefix, key_f1 + 8}, {"\x1b[21~", key_fprefix, key_f1 + 9}, // F9, F10
    {"\x1b[[A", key_fprefix, key_f1},      {"\x1b[[B", key_fprefix, key_f1 + 1},  // Linux console
    {"\x1b[[C", key_fprefix, key_f1 + 2},  {"\x1b[[D", key_fprefix, key_f1 + 3},
    {"\x1b[[E", key_fprefix, key_f1 + 4},
};

decodedkey one(std::size_t used, int code) {
    decodedkey k;
    k.used = static_cast<int>(used);
    k.count = 1;
    k.codes[0] = code;
    return k;
}

decodedkey need() {
    return decodedkey{};
}

const keyseq* lookup(std::string_view seq) {
    for (const keyseq& k : keytable)
        if (k.bytes == seq)
            return &k;
    return nullptr;
}

decodedkey fromseq(std::string_view seq) {
    // A key with Shift, Ctrl or Alt held ("ESC [ 1 ; 5 A") is one of the other sequences.
    const keyseq* k = lookup(seq);
    if (!k)
        return one(seq.size(), key_fprefix);
    decodedkey r;
    r.used = static_cast<int>(seq.size());
    r.count = 2;
    r.codes[0] = k->first;
    r.codes[1] = k->second;
    return r;
}

// One character of several bytes in UTF-8: its Windows-1251 byte, or '?'.
decodedkey utf8key(std::string_view in, bool settled) {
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

// A key sequence longer than this is no key a terminal sends: it is cut into pieces of this
// many bytes, each one code 0, so that no input can make a key read wait or scan without end.
constexpr std::size_t seqmax = 64;

// The end of a sequence that `known` allows to be a key of the table.
decodedkey ended(std::string_view seq, bool known) {
    return known ? fromseq(seq) : one(seq.size(), key_fprefix);
}

// A key starting with ESC: a lone ESC, a control sequence (CSI or SS3), or ESC and one more
// key (Alt held, ESC itself included). Every byte of a sequence is consumed with it. With
// `from` set, `in` goes on with a sequence cut at seqmax in that part of it. One pass over at
// most seqmax bytes, whatever the input.
decodedkey escape(std::string_view in, seqpart from, coding c, bool settled) {
    bool fresh = from == seqpart::none;
    seqpart st = fresh ? seqpart::esc : from;
    bool known = fresh;         // one ESC and what follows: maybe a key of the table
    std::size_t body = in.npos; // where a CSI's parameters start: "[" there is the Linux F key
    for (std::size_t i = fresh ? 1 : 0; i < seqmax; ++i) {
        if (i == in.size()) {
            if (!settled)
                return need();
            return one(i, fresh && i == 1 ? key_esc : key_fprefix);
        }
        unsigned char b = static_cast<unsigned char>(in[i]);
        if (st == seqpart::esc) {
            if (b == 0x1b) {
                known = false;
                continue;
            }
            if (b == '[' || b == 'O') {
                st = seqpart::params;
                body = b == '[' ? i + 1 : in.npos;
                continue;
            }
            if (c == coding::utf8 && b >= 0x80) {
                decodedkey inner = utf8key(in.substr(i), settled);
                return inner.used == 0 ? need()
                                       : one(i + static_cast<std::size_t>(inner.used), key_fprefix);
            }
            return one(i + 1, key_fprefix);
        }
        if (st == seqpart::params && b == '[' && i == body) { // the Linux console's F1..F5
            st = seqpart::linuxkey;
            continue;
        }
        // Parameter bytes 0x30..0x3F and intermediate bytes 0x20..0x2F, then a final byte.
        if (st == seqpart::params && b >= 0x20 && b <= 0x3F)
            continue;
        if (b >= 0x40 && b <= 0x7E)
            return ended(in.substr(0, i + 1), known);
        // Cut off by a byte that cannot end it: that byte is a key of its own. Where a cut
        // sequence goes on, nothing of it may be left here: the byte starts a key afresh.
        return i > 0 ? one(i, key_fprefix) : keydecode(in, c, settled);
    }
    decodedkey k = one(seqmax, key_fprefix);
    k.rest = st;
    return k;
}

} // namespace

decodedkey keydecode(std::string_view in, coding c, bool settled, seqpart from) {
    unsigned char b = static_cast<unsigned char>(in[0]);
    if (b == 0x1b || from != seqpart::none)
        return escape(in, from, c, settled);
    if (b == '\r' || b == '\n')
        return one(1, key_enter);
    if (b < 0x80)
        return one(1, b);
    if (c == coding::utf8)
        return utf8key(in, settled);
    // A letter of a single-byte console gives its Windows-1251 byte, as in UTF-8.
    std::string storage;
    bool ok = fromcon(in.substr(0, 1), c, storage);
    return one(1, ok ? static_cast<unsigned char>(storage[0]) : '?');
}
