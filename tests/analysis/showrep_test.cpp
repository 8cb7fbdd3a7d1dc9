// The report viewer's text: every word after one space.
#include "analysis/showrep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "text/codepage.h"

namespace {

TEST(Viewer, WordsEachAfterOneSpace) {
    struct tcase {
        std::string bytes;
        std::string shown;
    };
    const std::string word200(200, 'w');
    const std::vector<tcase> cases = {
        {"", " "},
        {" \t\r\n\v\f ", " "},
        {"a", " a"},
        {"a b", " a b"},
        {"a \n", " a "},
        {"  a\t\tb\r\n\r\nc", " a b c"},
        {word200 + "\n", " " + word200 + " "},
        // Bytes above 127 are never whitespace, a non-breaking space (0xA0) included.
        {std::string("\xA0x\xE0 "), std::string(" \xA0x\xE0 ")},
    };
    for (const tcase& c : cases)
        EXPECT_EQ(showtext(c.bytes), c.shown) << '"' << c.bytes << '"';
}

TEST(Viewer, AHeaderOnlyReportShowsAsOneRunOfWords) {
    std::string_view report = "Данные магазины имеют в наличии товар молоко превышающий по цене "
                              "среднюю 40 по магазинам на 10%: \n"_w;
    EXPECT_EQ(showtext(report), " " + std::string(report.substr(0, report.size() - 2)) + " ");
    std::string shown = showtext(report);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), ' '), 17); // 16 words and the final space
}

} // namespace
