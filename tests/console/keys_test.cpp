// Key decoding from the bytes terminals send.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"

namespace {

// Decodes all of `in` the way a key read does, the input settled at its end; every byte
// must belong to exactly one key.
std::vector<int> codes(std::string_view in, coding c = coding::utf8) {
    std::vector<int> r;
    while (!in.empty()) {
        decodedkey k = keydecode(in, c, true);
        EXPECT_GT(k.used, 0) << "settled input must decide";
        if (k.used <= 0)
            break;
        for (int i = 0; i < k.count; ++i)
            r.push_back(k.codes[i]);
        in.remove_prefix(static_cast<std::size_t>(k.used));
    }
    return r;
}

using v = std::vector<int>;

TEST(Keys, SequencesGiveTheirCodesAndNothingLeaks) {
    struct {
        std::string in;
        v want;
    } cases[] = {
        {"\x1b[A", {224, 72}},
        {"\x1bOA", {224, 72}},
        {"\x1b[B", {224, 80}},
        {"\x1bOB", {224, 80}},
        {"\x1b[C", {224, 77}},
        {"\x1bOC", {224, 77}},
        {"\x1b[D", {224, 75}},
        {"\x1bOD", {224, 75}},
        {"\x1b[1;5A", {0}}, // with a modifier held: not the arrow itself
        {"\x1b[1;2D", {0}},
        {"\x1b[H", {224, 71}},
        {"\x1bOH", {224, 71}},
        {"\x1b[1~", {224, 71}},
        {"\x1b[F", {224, 79}},
        {"\x1b[4~", {224, 79}},
        {"\x1b[5~", {224, 73}},
        {"\x1b[6~", {224, 81}},
        {"\x1b[6;5~", {0}},
        {"\x1b[2~", {224, 82}},
        {"\x1b[3~", {224, 83}},
        {"\x1bOP", {0, 59}},
        {"\x1b[11~", {0, 59}},
        {"\x1b[[A", {0, 59}},
        {"\x1bOS", {0, 62}},
        {"\x1b[15~", {0, 63}},
        {"\x1b[17~", {0, 64}},
        {"\x1b[21~", {0, 68}},
        {"\x1b[[E", {0, 63}},
        // Unknown sequences are one code 0, whole: F12, a mouse report, Alt+x, Alt+Я.
        {"\x1b[24~", {0}},
        {"\x1b[<0;12;5M", {0}},
        {"\x1bx", {0}},
        {"\x1b\xD0\xAF", {0}},
        {"\x1b\x1b[A", {0}},
        {"\x1b[1;5Z", {0}},
        // Cut off by a byte that cannot continue it: the byte is a key of its own.
        {"\x1b[12\r", {0, 13}},
        // Plain keys, several in a row.
        {"\r\n", {13, 13}},
        {"HKMP", {72, 75, 77, 80}},
        {"\x1b", {27}},
        {"\x1b[A\x1bOP q", {224, 72, 0, 59, ' ', 'q'}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(codes(k.in), k.want) << testing::PrintToString(k.in);
}

TEST(Keys, LettersAreOneKeyWithTheirWindows1251Code) {
    struct {
        std::string in;
        coding c;
        v want;
    } cases[] = {
        {"\xD0\xAF\xD1\x91", coding::utf8, {0xDF, 0xB8}}, // Я ё
        {"\xE2\x94\x80", coding::utf8, {'?'}},            // no Windows-1251 form
        {"\xFF", coding::utf8, {'?'}},                    // not UTF-8
        {"\xD0"
         "A",
         coding::utf8,
         {'?', 'A'}}, // lead byte cut off
        {"\x9F\xF1", coding::cp866, {0xDF, 0xB8}},
        {"\xF1\xA3", coding::koi8r, {0xDF, 0xB8}},
        {"\xDF\xB8", coding::cp1251, {0xDF, 0xB8}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(codes(k.in, k.c), k.want) << testing::PrintToString(k.in);
}

TEST(Keys, UnfinishedInputWaitsForMoreUntilSettled) {
    for (std::string in : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xD0", "\xE2\x94"}) {
        EXPECT_EQ(keydecode(in, coding::utf8, false).used, 0) << testing::PrintToString(in);
        decodedkey k = keydecode(in, coding::utf8, true);
        EXPECT_EQ(k.used, static_cast<int>(in.size())) << testing::PrintToString(in);
        EXPECT_EQ(k.count, 1);
    }
    EXPECT_EQ(keydecode("\x1b", coding::utf8, true).codes[0], 27);
    // A complete key decides at once, whatever follows.
    decodedkey k = keydecode("\x1b[Ax", coding::utf8, false);
    EXPECT_EQ(k.used, 3);
    EXPECT_EQ(k.count, 2);
}

// Decodes all of `in` as successive key reads do, each going on where a cut sequence left off,
// the input settled at its end; the codes, and the most bytes one key took.
std::vector<int> pieces(std::string_view in, int& longest) {
    std::vector<int> r;
    seqpart from = seqpart::none;
    longest = 0;
    while (!in.empty()) {
        decodedkey k = keydecode(in, coding::utf8, true, from);
        EXPECT_GT(k.used, 0) << "settled input must decide";
        if (k.used <= 0)
            break;
        longest = std::max(longest, k.used);
        r.insert(r.end(), k.codes, k.codes + k.count);
        from = k.rest;
        in.remove_prefix(static_cast<std::size_t>(k.used));
    }
    return r;
}

TEST(Keys, ASequenceTooLongForAKeyIsCutIntoCodesZeroAndNothingOfItLeaks) {
    const std::string escs(64, '\x1b');
    struct {
        const char* what;
        std::string in;
        v want;
    } cases[] = {
        {"200,000 ESC", std::string(200000, '\x1b'), v(3125, 0)},
        {"one ESC more", std::string(200001, '\x1b'), v(3126, 0)},
        {"endless parameters", "\x1b[" + std::string(126, '1') + "A", v(3, 0)},
        // What follows a cut belongs to the sequence as far as it goes on.
        {"ESC run, then CSI", escs + "[Ax", {0, 0, 'x'}},
        {"ESC run, then a letter", escs + "Jx", {0, 0, 'x'}},
        {"parameters, then a byte that ends nothing",
         "\x1b[" + std::string(62, '1') + "\r",
         {0, 13}},
        {"cut before the Linux F key's letter", std::string(62, '\x1b') + "[[Ax", {0, 0, 'x'}},
        {"ESC run, then a UTF-8 letter", escs + "\xD0\xAFx", {0, 0, 'x'}},
    };
    for (const auto& c : cases) {
        int longest = 0;
        EXPECT_EQ(pieces(c.in, longest), c.want) << c.what;
        EXPECT_LE(longest, 64) << c.what;
    }
}

TEST(Keys, AnUnfinishedSequenceWaitsForNoMoreThanTheCut) {
    EXPECT_EQ(keydecode(std::string(63, '\x1b'), coding::utf8, false).used, 0);
    EXPECT_EQ(keydecode("\x1b[" + std::string(61, ';'), coding::utf8, false).used, 0);
    for (std::string in : {std::string(64, '\x1b'), "\x1b[" + std::string(100, ';')}) {
        decodedkey k = keydecode(in, coding::utf8, false);
        EXPECT_EQ(k.used, 64);
        EXPECT_EQ(k.codes[0], 0);
        EXPECT_NE(k.rest, seqpart::none);
        // Going on with it, an unfinished rest still waits.
        EXPECT_EQ(keydecode(std::string_view(in).substr(64), coding::utf8, false, k.rest).used, 0);
    }
}

} // namespace
