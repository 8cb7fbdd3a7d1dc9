// Menu item 3: the assignment screen, its banner framed to the column.
#include "shell/jobmsg.h"

#include <array>
#include <string_view>

#include "console/console.h"
#include "console/pager.h"
#include "text/codepage.h"

namespace {

// The framed lines of the banner; each is followed by tabs up to the frame's right edge.
constexpr std::array<std::string_view, 7> framed = {
    "Смирнова Анна Викторовна"_w,
    "группа ПИ-231"_w,
    "Курсовая работа"_w,
    "Вариант 26"_w,
    "Тема: Динамическое формирование и"_w,
    "преобразование списков и структур"_w,
    "задания I-3, II-1, III-21"_w,
};

// The content starts in column 8, after "**\t"; the tabs bring the closing "**" to column 48,
// under the last two characters of the borders.
constexpr int tabsafter(std::size_t len) {
    return 5 - static_cast<int>(len / 8);
}

// The column in which the closing "**" of a framed line starts, with tab stops every 8.
constexpr std::size_t closecol(std::string_view content) {
    std::size_t col = 8 + content.size();
    for (int t = 0; t < tabsafter(content.size()); ++t)
        col = (col / 8 + 1) * 8;
    return col;
}

constexpr bool framefits() {
    for (std::string_view c : framed)
        if (c.size() > 39 || closecol(c) != 48)
            return false;
    return true;
}
static_assert(framefits());

constexpr std::string_view border = "*************************************************";

// The assignment as it was handed out, "сртуктуры" included: kept byte for byte.
constexpr std::string_view assignment =
    "\n"
    "\tЗадание: написать программу, которая \n"
    "I\n"
    "1) вводит из файла сртуктуры, \n"
    "2) размещает их в списки заданного вида, \n"
    "3) выполняет обработку списка,\n"
    "4) результат выводит в файл\n"
    "\n"
    "II\n"
    "вид организации списка для размещения структур: стек\n"
    "\n"
    "III \n"
    "Создать список магазинов имеющих продукты заданного наименования по цене, \n"
    "превышающей среднюю по списку больше чем на 10%"_w;

constexpr std::string_view backprompt = "\n\n нажмите любую клавишу для возврата в главное меню"_w;

} // namespace

std::string jobtext() {
    std::string s = "\n\n/";
    s += border;
    s += "\n";
    for (std::string_view c : framed) {
        s += "**\t";
        s += c;
        s.append(static_cast<std::size_t>(tabsafter(c.size())), '\t');
        s += "**\n";
    }
    s += border;
    s += "/\n";
    s += assignment;
    s += backprompt;
    return s;
}

void jobmsg() {
    clrscr();
    std::string text = jobtext();
    pageout(linepieces(text), 0);
    getkey();
}
