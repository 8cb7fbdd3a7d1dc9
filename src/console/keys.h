// Key decoding: the bytes a terminal sends for one key press, turned into the key codes the
// screens act on (a console getch's codes). Pure: it works on a byte string.
#pragma once

#include <string_view>

#include "text/codepage.h"

// Codes callers compare against.
inline constexpr int key_enter = 13;
inline constexpr int key_esc = 27;
inline constexpr int key_up = 72;
inline constexpr int key_left = 75;
inline constexpr int key_right = 77;
inline constexpr int key_down = 80;
inline constexpr int key_prefix = 224; // first code of arrows and the editing keys
inline constexpr int key_fprefix = 0;  // first code of F1..F10 and of unknown sequences

// Second codes after key_prefix: the editing keys.
inline constexpr int key_home = 71;
inline constexpr int key_pgup = 73;
inline constexpr int key_end = 79;
inline constexpr int key_pgdn = 81;
inline constexpr int key_insert = 82;
inline constexpr int key_delete = 83;

// Second code after key_fprefix of F1; F2..F10 follow in order.
inline constexpr int key_f1 = 59;

// The part of a key sequence where one too long to be a key was cut, so that the next key
// read goes on with it: after an ESC, in a control sequence's parameters, or before the last
// byte of the Linux console's "ESC [ [" keys. `none`: no sequence was cut.
enum class seqpart { none, esc, params, linuxkey };

// One decoded key: `used` bytes of the input make it, and it gives `count` codes (1 or 2).
// `used` == 0 means the bytes so far are the start of a longer key and more are needed.
// `rest` says where the next key read goes on when the key is the piece of a cut sequence.
struct decodedkey {
    int used = 0;
    int count = 0;
    int codes[2] = {0, 0};
    seqpart rest = seqpart::none;
};

// Decodes the key at the head of `in`. `settled` says that no further byte is coming soon
// (the lone-ESC timeout passed, or input ended), so an unfinished sequence is decided with
// what is there: a lone ESC gives 27, a cut-off sequence is consumed whole and gives 0.
// `in` must not be empty. A letter, however many bytes it takes in the console encoding, is
// one key whose code is its Windows-1251 byte ('?' when it has none). A sequence that runs
// past a bounded length gives one code 0 for each piece of that length; `from` is then the
// `rest` of the piece before, and the bytes that still belong to it give codes 0 as well.
decodedkey keydecode(std::string_view in, coding c, bool settled, seqpart from = seqpart::none);
