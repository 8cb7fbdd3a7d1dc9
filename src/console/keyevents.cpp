// The Windows console's key events as terminal bytes: the xterm sequences of the special keys,
// the characters in the console encoding.
#include "console/keyevents.h"

#include <iterator>

namespace {

// The xterm modifier parameter of the keys held (1: none), as in "ESC [ 1 ; 5 A" for Ctrl+Up.
int modifiers(unsigned ctl) {
    int m = 1;
    if (ctl & ctl_shift)
        m += 1;
    if (ctl & (ctl_leftalt | ctl_rightalt))
        m += 2;
    if (ctl & (ctl_leftctrl | ctl_rightctrl))
        m += 4;
    return m;
}

// The sequence a terminal sends for the special key `vk`; "" when it is none.
std::string specialkey(unsigned vk, unsigned ctl) {
    struct special {
        unsigned vk;
        char final; // the final byte of "ESC [ 1 ; m X" or of "ESC O X"
        int number; // the number of "ESC [ n ~", where `final` is 0
        bool ss3;   // sent as "ESC O X" when no modifier is held
    };
    static constexpr special keys[] = {
        {vk_up, 'A', 0, false},     {vk_down, 'B', 0, false},  {vk_right, 'C', 0, false},
        {vk_left, 'D', 0, false},   {vk_home, 'H', 0, false},  {vk_end, 'F', 0, false},
        {vk_f1, 'P', 0, true},      {vk_f1 + 1, 'Q', 0, true}, {vk_f1 + 2, 'R', 0, true},
        {vk_f1 + 3, 'S', 0, true},  {vk_prior, 0, 5, false},   {vk_next, 0, 6, false},
        {vk_insert, 0, 2, false},   {vk_delete, 0, 3, false},  {vk_f1 + 4, 0, 15, false},
        {vk_f1 + 5, 0, 17, false},  {vk_f1 + 6, 0, 18, false}, {vk_f1 + 7, 0, 19, false},
        {vk_f1 + 8, 0, 20, false},  {vk_f1 + 9, 0, 21, false}, {vk_f1 + 10, 0, 23, false},
        {vk_f1 + 11, 0, 24, false},
    };
    for (const special& k : keys) {
        if (k.vk != vk)
            continue;
        // Appended piece by piece: MinGW's GCC 12 warns falsely (-Wrestrict) on a chain of +.
        int m = modifiers(ctl);
        std::string s = k.ss3 && m == 1 ? "\x1bO" : "\x1b[";
        if (k.final == 0)
            s += std::to_string(k.number);
        else if (m > 1)
            s += "1";
        if (m > 1)
            s.append(";").append(std::to_string(m));
        s += k.final == 0 ? '~' : k.final;
        return s;
    }
    return "";
}

// The bytes of one key press; "" for a key that gives none (Shift, Ctrl, Alt alone, and the
// like).
std::string keybytes(const keyevent& e, keyeventstate& st, charbytesfn conv) {
    if (std::string s = specialkey(e.vk, e.ctl); !s.empty())
        return s;
    if (e.vk == vk_return)
        return "\r"; // Ctrl+Enter too, which a terminal's line feed becomes
    if (e.vk == vk_escape)
        return "\x1b";
    char16_t c = e.ch;
    if (c >= 0xD800 && c < 0xDC00) { // the rest comes with the next event
        st.high = c;
        return "";
    }
    if (c >= 0xDC00 && c < 0xE000) {
        char16_t pair[2] = {st.high, c};
        bool whole = st.high != 0;
        st.high = 0;
        return whole ? conv(std::u16string_view(pair, 2)) : "?";
    }
    if (c == 0)
        return ""; // a key that types nothing (Alt between a pair's halves) keeps the first
    st.high = 0;
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    return conv(std::u16string_view(&c, 1));
}

// A key-down of the keypad while Alt alone is held: a digit of a character typed with Alt and
// the keypad, which arrives whole when Alt is let go. Without NumLock the keypad's keys are the
// arrows, Home, ... but without the enhanced bit of the keys beside it.
bool composing(const keyevent& e) {
    bool alt = (e.ctl & (ctl_leftalt | ctl_rightalt)) != 0;
    bool ctrl = (e.ctl & (ctl_leftctrl | ctl_rightctrl)) != 0;
    if (!alt || ctrl)
        return false;
    if (e.vk >= vk_numpad0 && e.vk <= vk_numpad0 + 9)
        return true;
    constexpr unsigned navigation[] = {vk_insert, vk_end,   vk_down, vk_next, vk_left,
                                       vk_clear,  vk_right, vk_home, vk_up,   vk_prior};
    if (e.ctl & ctl_enhanced)
        return false;
    for (unsigned vk : navigation)
        if (e.vk == vk)
            return true;
    return false;
}

// Notes that the key `vk` went down typing its character (kept as vk + 1: 0 is a free place).
void pressed(keyeventstate& st, unsigned vk) {
    constexpr std::size_t n = std::size(keyeventstate{}.typing);
    for (unsigned t : st.typing)
        if (t == vk + 1)
            return;
    for (std::size_t i = 0; i + 1 < n; ++i) // the oldest place goes
        st.typing[i] = st.typing[i + 1];
    st.typing[n - 1] = vk + 1;
}

// True when the key `vk` being let go typed its character on its way down; it is forgotten.
bool letgo(keyeventstate& st, unsigned vk) {
    for (unsigned& t : st.typing)
        if (t == vk + 1) {
            t = 0;
            return true;
        }
    return false;
}

} // namespace

eventbytes keyeventbytes(const keyevent& e, keyeventstate& st, charbytesfn conv) {
    eventbytes r;
    if (!e.down) {
        // The letting go of a key that typed on its way down, or of one that types nothing.
        if (letgo(st, e.vk) || composing(e) || e.ch < 0x20 || !specialkey(e.vk, e.ctl).empty() ||
            e.vk == vk_return || e.vk == vk_escape)
            return r;
        r.bytes = keybytes(e, st, conv);
        return r;
    }
    if (composing(e))
        return r;
    if (e.ch != 0)
        pressed(st, e.vk);
    std::string b = keybytes(e, st, conv);
    if (b.empty())
        return r; // Shift, Ctrl, Alt alone: a Ctrl+Z still waits for its Enter
    if (b == "\x1a") {
        st.ctrlz = true;
        return r;
    }
    if (st.ctrlz) {
        st.ctrlz = false;
        if (b == "\r")
            r.bytes.push_back('\x1a');
    }
    for (unsigned i = 0; i < e.repeat; ++i)
        r.bytes += b;
    r.esc = b == "\x1b";
    return r;
}
