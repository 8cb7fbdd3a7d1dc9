#include <gtest/gtest.h>

#include "console/slist.h"
#include "shell/menu.h"
#include "text/codepage.h"

TEST(menu, texts) {
    EXPECT_EQ(menutitle(), "главное меню"_w);
    EXPECT_EQ(menuitems().size(), 230u);
    EXPECT_EQ(slistcount(menuitems()), 4);
}

// The main menu as the user sees it with each item marked: labels with their own blanks,
// the marked one framed, its help text three lines below.
TEST(menu, screen_with_each_item_marked) {
    std::string_view screens[] = {
        "главное меню\n\n"
        "\t\t<< выполнить программу >>\n"
        "\t\t   создать файл \n"
        "\t\t   просмотр задания \n"
        "\t\t   выход \n\n\n"
        " Этот пункт выполнит основную программу"_w,
        "главное меню\n\n"
        "\t\t   выполнить программу \n"
        "\t\t<< создать файл >>\n"
        "\t\t   просмотр задания \n"
        "\t\t   выход \n\n\n"
        " С помощью этого пункта создаётся и заполняется исходный файл с данными"_w,
        "главное меню\n\n"
        "\t\t   выполнить программу \n"
        "\t\t   создать файл \n"
        "\t\t<< просмотр задания >>\n"
        "\t\t   выход \n\n\n"
        " Просмотреть задание курсовой"_w,
        "главное меню\n\n"
        "\t\t   выполнить программу \n"
        "\t\t   создать файл \n"
        "\t\t   просмотр задания \n"
        "\t\t<< выход >>\n\n\n"
        " Закончить работу программы"_w,
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slistscreen(menutitle(), menuitems(), i, 0), screens[i]) << i;
        EXPECT_EQ(slistscreen(menutitle(), menuitems(), i, 9), screens[i]) << i;
    }
}
