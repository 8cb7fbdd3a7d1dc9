// The Windows console's key events turned into terminal bytes, with events made up here.
#include <gtest/gtest.h>

#include <string>

#include "console/keyevents.h"
#include "console/keys.h"

namespace {

// Shows which UTF-16 units were handed over for conversion: "<u+xxxx...>".
std::string marked(std::u16string_view ch) {
    std::string s = "<";
    for (char16_t u : ch) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04x", static_cast<unsigned>(u));
        s += hex;
    }
    return s + ">";
}

keyevent key(unsigned vk, char16_t ch = 0, unsigned ctl = 0) {
    keyevent e;
    e.vk = vk;
    e.ch = ch;
    e.ctl = ctl;
    return e;
}

std::string bytesof(const keyevent& e) {
    keyeventstate st;
    return keyeventbytes(e, st, marked).bytes;
}

TEST(KeyEvents, SpecialKeysAreXtermSequencesTheDecoderKnows) {
    constexpr unsigned shift = ctl_shift, ctrl = ctl_leftctrl, alt = ctl_rightalt;
    struct {
        keyevent e;
        std::string bytes;
        int first, second; // the codes the key decoder gives them; second -1: one code
    } cases[] = {
        {key(vk_up), "\x1b[A", key_prefix, key_up},
        {key(vk_down), "\x1b[B", key_prefix, key_down},
        {key(vk_right), "\x1b[C", key_prefix, key_right},
        {key(vk_left), "\x1b[D", key_prefix, key_left},
        {key(vk_home), "\x1b[H", key_prefix, key_home},
        {key(vk_end), "\x1b[F", key_prefix, key_end},
        {key(vk_prior), "\x1b[5~", key_prefix, key_pgup},
        {key(vk_next), "\x1b[6~", key_prefix, key_pgdn},
        {key(vk_insert), "\x1b[2~", key_prefix, key_insert},
        {key(vk_delete), "\x1b[3~", key_prefix, key_delete},
        {key(vk_f1), "\x1bOP", key_fprefix, 59},
        {key(vk_f1 + 3), "\x1bOS", key_fprefix, 62},
        {key(vk_f1 + 4), "\x1b[15~", key_fprefix, 63},
        {key(vk_f1 + 9), "\x1b[21~", key_fprefix, 68},
        {key(vk_f1 + 10), "\x1b[23~", key_fprefix, -1},
        {key(vk_f1 + 11), "\x1b[24~", key_fprefix, -1},
        // The modifiers held go into the parameter, as xterm sends them; the decoder knows
        // none of these as a key of its own.
        {key(vk_up, 0, ctrl), "\x1b[1;5A", key_fprefix, -1},
        {key(vk_home, 0, shift), "\x1b[1;2H", key_fprefix, -1},
        {key(vk_f1, 0, shift | alt), "\x1b[1;4P", key_fprefix, -1},
        {key(vk_next, 0, ctrl | ctl_rightctrl | ctl_leftalt), "\x1b[6;7~", key_fprefix, -1},
        {key(vk_f1 + 11, 0, shift | ctrl | alt), "\x1b[24;8~", key_fprefix, -1},
        {key(vk_return, u'\r'), "\r", key_enter, -1},
        {key(vk_return, u'\n', ctrl), "\r", key_enter, -1},
        {key(vk_escape, 0x1b), "\x1b", key_esc, -1},
        {key('A', u'a'), "a", 'a', -1},
        {key('A', u'A', shift), "A", 'A', -1},
        {key(0x08, u'\b'), "\b", 8, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(bytesof(c.e), c.bytes);
        decodedkey k = keydecode(c.bytes, coding::utf8, true);
        EXPECT_EQ(k.used, static_cast<int>(c.bytes.size()));
        EXPECT_EQ(k.codes[0], c.first);
        if (c.second >= 0) {
            ASSERT_EQ(k.count, 2);
            EXPECT_EQ(k.codes[1], c.second);
        } else {
            EXPECT_EQ(k.count, 1);
        }
    }
}

TEST(KeyEvents, KeysThatTypeNothingGiveNoBytes) {
    keyevent escup = key(vk_escape, 0x1b);
    escup.down = false;
    keyevent enterup = key(vk_return, u'\r');
    enterup.down = false;
    keyevent upup = key(vk_up);
    upup.down = false;
    for (const keyevent& e : {key(0x10), key(0x11, 0, ctl_leftctrl), key(0x12, 0, ctl_leftalt),
                              key(0x14), escup, enterup, upup}) {
        keyeventstate st;
        eventbytes b = keyeventbytes(e, st, marked);
        EXPECT_EQ(b.bytes, "") << e.vk;
        EXPECT_FALSE(b.esc) << e.vk;
    }
}

TEST(KeyEvents, ARepeatedKeyGivesItsBytesThatManyTimes) {
    struct {
        keyevent e;
        unsigned repeat;
        std::string bytes;
        bool esc;
    } cases[] = {
        {key('A', u'a'), 3, "aaa", false},
        {key('A', u'a'), 0, "", false},
        {key(vk_up), 2, "\x1b[A\x1b[A", false},
        {key(0, u'ж'), 2, "<0436><0436>", false},
        // Esc says so however often it came: no sequence follows it.
        {key(vk_escape, 0x1b), 2, "\x1b\x1b", true},
        {key(vk_escape, 0x1b), 0, "", true},
    };
    for (auto c : cases) {
        c.e.repeat = c.repeat;
        keyeventstate st;
        eventbytes b = keyeventbytes(c.e, st, marked);
        EXPECT_EQ(b.bytes, c.bytes) << c.repeat;
        EXPECT_EQ(b.esc, c.esc) << c.repeat;
    }
}

// Characters past ASCII go to the console encoding's converter, a character outside the BMP
// as its two halves from two events at once; half a character is "?".
TEST(KeyEvents, CharactersAreConvertedWholeAcrossTheirEvents) {
    keyevent letup = key(0, 0xDE00);
    letup.down = false;
    struct {
        std::vector<keyevent> events;
        std::string bytes; // of all the events, in order
    } cases[] = {
        {{key(0, u'я')}, "<044f>"},
        {{key(0, 0x7f)}, "\x7f"},
        {{key(0, 0xD83D), key(0, 0xDE00)}, "<d83dde00>"},
        {{key(0, 0xD83D), letup, key(0, 0xDE00)}, "<d83dde00>"}, // a key let go in between
        {{key(0, 0xDE00)}, "?"},
        {{key(0, 0xD83D), key(0, u'a'), key(0, 0xDE00)}, "a?"},
        {{key(0, 0xD83D), key(0, 0xD83E), key(0, 0xDE00)}, "<d83ede00>"},
        {{key(0, 0xD83D), key(vk_up), key(0, 0xDE00)}, "\x1b[A<d83dde00>"},
    };
    for (const auto& c : cases) {
        keyeventstate st;
        std::string got;
        for (const keyevent& e : c.events)
            got += keyeventbytes(e, st, marked).bytes;
        EXPECT_EQ(got, c.bytes) << c.events.size();
    }
}

keyevent up(unsigned vk, char16_t ch = 0, unsigned ctl = 0) {
    keyevent e = key(vk, ch, ctl);
    e.down = false;
    return e;
}

// Every character that arrives is taken once, on the key-down or the key-up that carries it,
// in event sequences as the console sends them.
TEST(KeyEvents, EveryCharacterThatArrivesIsTakenOnce) {
    constexpr unsigned shift = 0x10, menu = 0x12, alt = ctl_leftalt,
                       altgr = ctl_rightalt | ctl_leftctrl;
    keyevent thrice = key('A', u'a');
    thrice.repeat = 3;
    // A character pasted that is not on the keyboard's layout: Alt down, the keypad's digits of
    // its code, Alt let go with the character.
    auto offlayout = [](char16_t ch) {
        return std::vector<keyevent>{key(menu, 0, alt), key(vk_numpad0 + 1, 0, alt),
                                     up(vk_numpad0 + 1, 0, alt), up(menu, ch)};
    };
    // One that is: its key down and up, both with the character.
    auto onlayout = [](unsigned vk, char16_t ch) {
        return std::vector<keyevent>{key(vk, ch), up(vk, ch)};
    };
    std::vector<keyevent> magnit = offlayout(u'«');
    for (auto [vk, ch] : {std::pair<unsigned, char16_t>{'V', u'М'},
                          {'F', u'а'},
                          {'U', u'г'},
                          {'Y', u'н'},
                          {'B', u'и'},
                          {'N', u'т'}}) {
        std::vector<keyevent> k = onlayout(vk, ch);
        magnit.insert(magnit.end(), k.begin(), k.end());
    }
    std::vector<keyevent> close = offlayout(u'»');
    magnit.insert(magnit.end(), close.begin(), close.end());
    struct {
        const char* what;
        std::vector<keyevent> events;
        std::string bytes;
    } cases[] = {
        {"a key typed", {key('A', u'a'), up('A', u'a')}, "a"},
        {"Shift let go first",
         {key(shift, 0, ctl_shift), key('A', u'A', ctl_shift), up(shift), up('A', u'a')},
         "A"},
        {"a repeat count of 3", {thrice, up('A', u'a')}, "aaa"},
        {"a paste of «Магнит»", magnit, "<00ab><041c><0430><0433><043d><0438><0442><00bb>"},
        {"Alt+0171",
         {key(menu, 0, alt), key(vk_numpad0, u'0', alt), up(vk_numpad0, u'0', alt),
          key(vk_numpad0 + 1, 0, alt), up(vk_numpad0 + 1, 0, alt), key(vk_numpad0 + 7, 0, alt),
          up(vk_numpad0 + 7, 0, alt), key(vk_numpad0 + 1, 0, alt), up(vk_numpad0 + 1, 0, alt),
          up(menu, u'«')},
         "<00ab>"},
        {"Alt+171 without NumLock",
         {key(menu, 0, alt), key(vk_end, 0, alt), key(vk_home, 0, alt), key(vk_end, 0, alt),
          up(menu, u'«')},
         "<00ab>"},
        {"Alt and the arrow beside the keypad", {key(vk_up, 0, alt | ctl_enhanced)}, "\x1b[1;3A"},
        {"AltGr",
         {key('Q', u'@', altgr), up('Q', u'@', altgr), key('E', u'€', altgr), up('E', u'€')},
         "@<20ac>"},
        {"a dead key then a letter",
         {key(0xDC, 0), up(0xDC, 0), key('E', u'ê'), up('E', u'e')},
         "<00ea>"},
        {"an input method's character", {key(0xE7, u'ж'), up(0xE7, u'ж')}, "<0436>"},
        {"a surrogate pair on two key-downs",
         {key(0xE7, 0xD83D), key(0xE7, 0xDE00), up(0xE7, 0xDE00)},
         "<d83dde00>"},
        {"a surrogate pair pasted on Alt's key-ups",
         {key(menu, 0, alt), up(menu, 0xD83D), key(menu, 0, alt), up(menu, 0xDE00)},
         "<d83dde00>"},
    };
    for (const auto& c : cases) {
        keyeventstate st;
        std::string got;
        for (const keyevent& e : c.events)
            got += keyeventbytes(e, st, marked).bytes;
        EXPECT_EQ(got, c.bytes) << c.what;
    }
}

// Ctrl+Z alone changes nothing; then Enter it is the end of input and the line's end, as
// Windows' line input takes it; any other key after it forgets it.
TEST(KeyEvents, CtrlZEndsInputOnlyWithEnter) {
    constexpr unsigned ctrl = 0x11, cc = ctl_leftctrl;
    const std::vector<keyevent> ctrlz = {key(ctrl, 0, cc), key('Z', 0x1a, cc), up('Z', 0x1a, cc),
                                         up(ctrl)};
    struct {
        const char* what;
        std::vector<keyevent> after;
        std::string bytes;
    } cases[] = {
        {"alone", {}, ""},
        {"then Enter", {key(vk_return, u'\r'), up(vk_return, u'\r')}, "\x1a\r"},
        {"then Shift and Enter", {key(0x10, 0, ctl_shift), key(vk_return, u'\r')}, "\x1a\r"},
        {"then a letter", {key('A', u'a'), up('A', u'a'), key(vk_return, u'\r')}, "a\r"},
        {"then an arrow", {key(vk_up), key(vk_return, u'\r')}, "\x1b[A\r"},
        {"twice, then Enter",
         {key('Z', 0x1a, cc), up('Z', 0x1a, cc), key(vk_return, u'\r')},
         "\x1a\r"},
    };
    for (const auto& c : cases) {
        keyeventstate st;
        std::string got;
        for (const keyevent& e : ctrlz)
            got += keyeventbytes(e, st, marked).bytes;
        for (const keyevent& e : c.after)
            got += keyeventbytes(e, st, marked).bytes;
        EXPECT_EQ(got, c.bytes) << c.what;
    }
}

} // namespace
