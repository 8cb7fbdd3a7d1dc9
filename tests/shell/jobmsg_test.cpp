// The assignment screen: its banner's frame and the text and prompt below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text.h"
#include "shell/jobmsg.h"
#include "text/codepage.h"

namespace {

// A line as the terminal lays it out: tabs to the next multiple of 8 columns, one column
// per Windows-1251 byte.
std::string expand(std::string_view line) {
    std::string out;
    for (char c : line) {
        // A tab at column 2 adds 6 blanks to reach 8, and one already at 8 adds a full 8. The
        // length of `out` serves as the column only because each byte takes one.
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

} // namespace

TEST(Assignment, BannerFrameLinesUp) {
    std::vector<std::string> lines = splitlines(jobtext());
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "/" + std::string(49, '*'));
    EXPECT_EQ(lines[10], std::string(49, '*') + "/");
    for (int i = 3; i < 10; ++i) {
        std::string shown = expand(lines[i]);
        EXPECT_TRUE(lines[i].starts_with("**\t")) << i;
        EXPECT_EQ(shown.size(), 50u) << i;
        EXPECT_EQ(shown.substr(48), "**") << i;
        // The search skips the opening stars. A row with only blanks inside the frame would give
        // 48, the closing stars, and fail.
        EXPECT_EQ(shown.find_first_not_of(' ', 2), 8u) << i;
    }
    // The tab counts depend on the text's length: "Вариант 26" runs from column 8 to 18, and four
    // tabs lead to 24, 32, 40 and 48, where the closing stars go.
    std::string_view fixed[] = {
        "**\tКурсовая работа\t\t\t\t**"_w,
        "**\tВариант 26\t\t\t\t**"_w,
        "**\tТема: Динамическое формирование и\t**"_w,
        "**\tпреобразование списков и структур\t**"_w,
        "**\tзадания I-3, II-1, III-21\t\t**"_w,
    };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(lines[5 + i], fixed[i]);
    EXPECT_TRUE(lines[4].starts_with("**\tгруппа "_w));
}

TEST(Assignment, TextStandsBetweenTheBannerAndThePromptBack) {
    std::string text = jobtext();
    std::string_view prompt = "\n\n нажмите любую клавишу для возврата в главное меню"_w;
    // Only the bottom border matches, since in the top one the 49 stars come after the slash and
    // no slash follows them.
    std::string border = std::string(49, '*') + "/\n";
    std::size_t start = text.find(border);
    ASSERT_NE(start, std::string::npos);
    start += border.size();
    ASSERT_TRUE(text.ends_with(prompt));
    std::string task = text.substr(start, text.size() - prompt.size() - start);
    EXPECT_TRUE(task.starts_with("\n\tЗадание: написать программу, которая \nI\n1) вводит из "
                                 "файла сртуктуры, \n"_w));
    EXPECT_NE(task.find("\n\nII\nвид организации списка для размещения структур: стек\n\nIII \n"_w),
              std::string::npos);
    // The text ends without a line end of its own; the two before the prompt belong to `prompt`.
    EXPECT_TRUE(task.ends_with("по цене, \nпревышающей среднюю по списку больше чем на 10%"_w));
}
