// The main menu's screen with each of its items marked.
#include <gtest/gtest.h>

#include "common/mainmenu.h"
#include "common/text.h"
#include "console/slist.h"
#include "shell/menu.h"
#include "text/codepage.h"

// Labels with their own blanks, the marked one framed, its help text three lines below; a
// terminal of unknown height and one of nine rows show the same.
TEST(MainMenuScreen, EachItemMarkedInTurn) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slistscreen(menutitle(), menuitems(), i, 0), storage(plainmenu(i))) << i;
        EXPECT_EQ(slistscreen(menutitle(), menuitems(), i, 9), storage(plainmenu(i))) << i;
    }
}
