// The Windows console's key events turned into the bytes a terminal sends for the same keys,
// which the key decoder (keys.h) knows. Pure: the Windows side fills the record from an event.
#pragma once

#include <string>
#include <string_view>

// The fields of one key event of the console, as the console gives them.
struct keyevent {
    bool down = true;    // a key pressed, not let go
    unsigned vk = 0;     // its virtual key code
    char16_t ch = 0;     // the UTF-16 unit it types, 0 for none
    unsigned ctl = 0;    // the control keys' state, in the console's bits (ctl_ below)
    unsigned repeat = 1; // how many times the key came, held down
};

// The console's virtual key codes of the keys the program knows.
inline constexpr unsigned vk_return = 0x0D, vk_escape = 0x1B, vk_prior = 0x21, vk_next = 0x22,
                          vk_end = 0x23, vk_home = 0x24, vk_left = 0x25, vk_up = 0x26,
                          vk_right = 0x27, vk_down = 0x28, vk_insert = 0x2D, vk_delete = 0x2E,
                          vk_f1 = 0x70; // F2..F12 follow in order

// The numeric keypad's digits (VK_NUMPAD0..9), and the keypad's Clear (5 without NumLock).
inline constexpr unsigned vk_numpad0 = 0x60, vk_clear = 0x0C;

// The console's bits of the control keys' state; `ctl_enhanced` marks the keys beside the
// keypad (the arrows, Home, ...) from the keypad's own.
inline constexpr unsigned ctl_rightalt = 0x01, ctl_leftalt = 0x02, ctl_rightctrl = 0x04,
                          ctl_leftctrl = 0x08, ctl_shift = 0x10, ctl_enhanced = 0x100;

// Turns one character (one or two UTF-16 units) into its bytes in the console encoding.
using charbytesfn = std::string (*)(std::u16string_view ch);

// What the events taken so far leave for the next: the first half of a character outside the
// BMP, whose second half comes with the next event; the keys down that typed their character,
// whose letting go types nothing more; a Ctrl+Z waiting for the key after it.
struct keyeventstate {
    char16_t high = 0;
    unsigned typing[8] = {}; // their virtual key codes (see keyevents.cpp); the oldest goes
    bool ctrlz = false;
};

// The bytes of one event.
struct eventbytes {
    std::string bytes; // the key's bytes, as many times as it repeats; "" for a key that
                       // types nothing (let go, Shift alone, ...)
    bool esc = false;  // the key is a lone Esc: no sequence follows it
};

// The bytes of event `e` as a terminal sends them: the arrows, Home, End, PgUp, PgDn, Insert,
// Delete and F1..F12 as xterm's sequences (the modifiers held in their parameter), Enter CR,
// Esc ESC, a character its bytes as `conv` gives them ("?" for half a character).
//
// Every character that arrives is taken once, on whichever event carries it. A key typed gives
// it on its key-down, as many times as it repeats; its key-up carries it again and gives
// nothing. A character that comes on a key-up alone is taken there: the console sends pasted
// text that is not on the keyboard's layout, and Alt with the keypad's digits, as the Alt key's
// key-up with the character (the digits' own events, Alt held, give nothing). AltGr, dead keys
// and an input method give their characters on key-downs like any key.
//
// Ctrl+Z gives nothing by itself, as Windows' own line input has it: followed by Enter it is
// SUB and CR (the end of input on an empty line, then the line's end); followed by any other
// key it is forgotten.
eventbytes keyeventbytes(const keyevent& e, keyeventstate& st, charbytesfn conv);
