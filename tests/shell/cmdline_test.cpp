// A Windows command line split into its arguments as Microsoft's C runtime splits it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/cmdline.h"

namespace {

using args = std::vector<std::string>;

// The examples Microsoft's documentation gives for its runtime, after the program's name, and
// the cases around them: blanks and tabs, an unclosed quote, the name quoted with a blank.
TEST(Cmdline, SplitAsMicrosoftsRuntimeSplits) {
    struct {
        std::u16string line;
        args want;
    } cases[] = {
        {uR"(p "a b c" d e)", {"p", "a b c", "d", "e"}},
        {uR"(p "ab\"c" "\\" d)", {"p", "ab\"c", "\\", "d"}},
        {uR"(p a\\\b d"e f"g h)", {"p", "a\\\\\\b", "de fg", "h"}},
        {uR"(p a\\\"b c d)", {"p", "a\\\"b", "c", "d"}},
        {uR"(p a\\\\"b c" d e)", {"p", "a\\\\b c", "d", "e"}},
        {uR"(p a"b"" c d)", {"p", "ab\"", "c", "d"}},
        {u"p\t a \t b  ", {"p", "a", "b"}},
        {uR"(p "" x)", {"p", "", "x"}},
        {uR"(p "open end)", {"p", "open end"}},
        {uR"(p C:\dir\ x)", {"p", "C:\\dir\\", "x"}},
        {uR"("C:\Program Files\shopprice.exe" /?)", {"C:\\Program Files\\shopprice.exe", "/?"}},
        {uR"(C:\a\"b" --help)", {"C:\\a\\\"b\"", "--help"}},
        {u"shopprice.exe", {"shopprice.exe"}},
        {u"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitcmdline(c.line), c.want) << std::string(c.line.begin(), c.line.end());
}

// Arguments come out in UTF-8: Cyrillic, a character outside the BMP as one, a lone half of a
// surrogate pair as U+FFFD.
TEST(Cmdline, ArgumentsInUtf8) {
    EXPECT_EQ(splitcmdline(u"p --тест"), (args{"p", "--\xd1\x82\xd0\xb5\xd1\x81\xd1\x82"}));
    EXPECT_EQ(splitcmdline(u"p \U0001F600"), (args{"p", "\xf0\x9f\x98\x80"}));
    EXPECT_EQ(splitcmdline(std::u16string(u"p a") + char16_t(0xD83D) + u"b"),
              (args{"p", "a\xef\xbf\xbd"
                         "b"}));
}

} // namespace
