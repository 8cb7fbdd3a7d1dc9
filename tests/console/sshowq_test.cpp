#include <gtest/gtest.h>

#include "console/sshowq.h"

TEST(sshowq, answer_lines) {
    EXPECT_EQ(sshowqline(1), " << Yes >>    no   \n");
    EXPECT_EQ(sshowqline(0), "    Yes    << no >>\n\r");
    // Only the marks move: "Yes" in columns 5-7 and "no" in 15-16 (from 1) on both lines.
    for (int answer : {0, 1}) {
        EXPECT_EQ(sshowqline(answer).substr(4, 3), "Yes") << answer;
        EXPECT_EQ(sshowqline(answer).substr(14, 2), "no") << answer;
    }
}
