// The main menu as the user sees it, in UTF-8: its title, its items text and its screens.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view mainmenutitle = "главное меню";

struct menuentry {
    std::string_view label; // with its own blanks
    std::string_view help;
};

inline constexpr menuentry mainentries[] = {
    {" выполнить программу ", "Этот пункт выполнит основную программу"},
    {" создать файл ", "С помощью этого пункта создаётся и заполняется исходный файл с данными"},
    {" просмотр задания ", "Просмотреть задание курсовой"},
    {" выход ", "Закончить работу программы"},
};

// The menu's items text: "label:help;" for each item.
inline std::string mainmenuitems() {
    std::string s;
    for (const menuentry& e : mainentries)
        s.append(e.label).append(":").append(e.help).append(";");
    return s;
}

// The menu's screen with item `marked` (0-based) framed and its help text three lines below.
inline std::string mainmenu(int marked) {
    std::string s = std::string(mainmenutitle) + "\n";
    for (int i = 0; i < 4; ++i)
        s.append("\n\t\t")
            .append(i == marked ? "<<" : "  ")
            .append(mainentries[i].label)
            .append(i == marked ? ">>" : "");
    return s.append("\n\n\n ").append(mainentries[marked].help);
}
