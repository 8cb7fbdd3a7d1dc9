// The columns of a character: the zero-width and the wide ranges of Unicode, as terminals
// place them.
#include "text/columns.h"

#include <iterator>

namespace {

struct cprange {
    char32_t first, last;
};

// Combining marks and other characters that take no column of their own.
constexpr cprange zerowidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},
    {0x05C1, 0x05C2},   {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},
    {0x064B, 0x065F},   {0x0670, 0x0670},   {0x06D6, 0x06DC},   {0x06DF, 0x06E4},
    {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0711, 0x0711},   {0x0730, 0x074A},
    {0x0E31, 0x0E31},   {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF},
    {0x1DC0, 0x1DFF},   {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},
    {0x20D0, 0x20FF},   {0x302A, 0x302D},   {0x3099, 0x309A},   {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F},   {0xFEFF, 0xFEFF},   {0x1D167, 0x1D169}, {0x1D173, 0x1D182},
    {0xE0001, 0xE007F}, {0xE0100, 0xE01EF},
};

// East Asian wide and full-width characters: two columns each.
constexpr cprange wide[] = {
    {0x1100, 0x115F},   {0x2329, 0x232A},   {0x25FD, 0x25FE},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <std::size_t N> bool inside(const cprange (&table)[N], char32_t cp) {
    // The tables are short and in order: the first range ending at or after cp decides.
    for (const cprange& r : table)
        if (cp <= r.last)
            return cp >= r.first;
    return false;
}

} // namespace

int colwidth(char32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0))
        return -1;
    if (cp < 0x300)
        return 1;
    if (inside(zerowidth, cp))
        return 0;
    return inside(wide, cp) ? 2 : 1;
}

conchar conat(std::string_view s, coding c) {
    conchar ch;
    char32_t cp = conpoint(s, c, ch.len);
    ch.cols = cp == nocodepoint ? -1 : colwidth(cp);
    // An 8-bit code page has no combining marks or wide characters of its own.
    if (c != coding::utf8 && ch.cols >= 0)
        ch.cols = 1;
    return ch;
}
