// Windows paths past MAX_PATH in the "\\?\" form.
#include <gtest/gtest.h>

#include <string>

#include "files/winpath.h"

namespace {

// A path of exactly `n` UTF-16 units: `head` and then x's.
std::string oflength(const std::string& head, std::size_t n) {
    return head + std::string(n - head.size(), 'x');
}

TEST(Winpath, OnlyAPathPastMaxPathTakesTheLongForm) {
    std::string fits = oflength("C:\\d\\", 259), past = oflength("C:\\d\\", 260);
    std::string unc = oflength("\\\\server\\share\\", 300);
    struct {
        std::string full, want;
    } cases[] = {
        {"C:\\shop\\db.dat", "C:\\shop\\db.dat"},
        {fits, fits},
        {past, "\\\\?\\" + past},
        {unc, "\\\\?\\UNC\\" + unc.substr(2)},
        {"\\\\?\\" + past, "\\\\?\\" + past},                       // already in the long form
        {"\\\\.\\" + past, "\\\\.\\" + past},                       // a device's namespace stays
        {oflength("relative\\", 300), oflength("relative\\", 300)}, // no drive: as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(longpath(c.full), c.want) << c.full.size();
}

// The length counts UTF-16 units: a Cyrillic letter (two bytes) is one, a character past the
// BMP (four bytes) two.
TEST(Winpath, LengthInUtf16Units) {
    std::string cyr = "C:\\"; // 3 units, then 257 letters "ж": 260
    for (int i = 0; i < 257; ++i)
        cyr += "\xd0\xb6";
    EXPECT_EQ(longpath(cyr), "\\\\?\\" + cyr);
    std::string shorter = cyr.substr(0, cyr.size() - 2); // 259
    EXPECT_EQ(longpath(shorter), shorter);
    std::string wide = "C:\\"; // 3 units, then 128 characters of two units each: 259
    for (int i = 0; i < 128; ++i)
        wide += "\xf0\x9f\x98\x80";
    EXPECT_EQ(longpath(wide), wide);
    EXPECT_EQ(longpath(wide + "x"), "\\\\?\\" + wide + "x");
}

} // namespace
