// The main menu as the user sees it, in UTF-8: its title, its items text and its screens.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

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

// The menu's screen with item `marked` (0-based) framed and its help text three lines below,
// as a pipe gets it.
inline std::string plainmenu(int marked) {
    std::string s = std::string(mainmenutitle) + "\n";
    for (int i = 0; i < 4; ++i)
        s.append("\n\t\t")
            .append(i == marked ? "<<" : "  ")
            .append(mainentries[i].label)
            .append(i == marked ? ">>" : "");
    return s.append("\n\n\n ").append(mainentries[marked].help);
}

// A marked item as a terminal gets it: in reverse video between its marks.
inline std::string reversed(std::string_view text) {
    return "\x1b[7m" + std::string(text) + "\x1b[0m";
}

// The cursor's moves from the end of a screen, in column `from`, to `up` rows above its last
// one, column `col`: up, then left or right.
inline std::string cursorat(int up, int from, int col) {
    auto move = [](int n, char dir) {
        return n == 1 ? std::string("\x1b[") + dir : "\x1b[" + std::to_string(n) + dir;
    };
    std::string s = up > 0 ? move(up, 'A') : "";
    if (col < from)
        s += move(from - col, 'D');
    else if (col > from)
        s += move(col - from, 'C');
    return s;
}

// The columns a line of UTF-8 text takes, with tab stops every 8.
inline int linecols(std::string_view line) {
    int col = 0;
    for (char c : line) {
        if (c == '\t')
            col = (col / 8 + 1) * 8;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++col;
    }
    return col;
}

// The cursor's moves from the end of a screen of `lines` (plain UTF-8 text) on a terminal
// `cols` wide to column `col` of line `mark`.
inline std::string cursorto(const std::vector<std::string>& lines, std::size_t mark, int col,
                            int cols) {
    auto rows = [cols](const std::string& l) {
        int c = linecols(l);
        return c > cols ? (c + cols - 1) / cols : 1;
    };
    int up = rows(lines[mark]) - 1 - col / cols;
    for (std::size_t i = mark + 1; i < lines.size(); ++i)
        up += rows(lines[i]);
    int end = linecols(lines.back());
    end = end > cols ? (end - 1) % cols + 1 : end;
    return cursorat(up, std::min(end, cols - 1), col % cols);
}

// A marked item as a terminal shows it, between its marks: "<<", the text in reverse video,
// ">>".
inline std::string litmark(std::string_view text) {
    return "<<" + reversed(text) + ">>";
}

// The menu's screen on a terminal as a redraw draws it: the marked item in reverse video.
inline std::string mainmenudrawn(int marked) {
    std::string s = std::string(mainmenutitle) + "\n";
    for (int i = 0; i < 4; ++i) {
        std::string label(mainentries[i].label);
        s.append("\n\t\t").append(i == marked ? litmark(label) : std::string("  ").append(label));
    }
    return s.append("\n\n\n ").append(mainentries[marked].help);
}

// The same on a terminal `cols` wide as it waits for a key: the cursor on the marked item's
// first letter (after two tabs, its marks and its label's blank).
inline std::string mainmenu(int marked, int cols = 80) {
    std::vector<std::string> lines = {std::string(mainmenutitle), ""};
    for (int i = 0; i < 4; ++i) {
        std::string line("\t\t");
        line.append(i == marked ? "<<" : "  ").append(mainentries[i].label);
        lines.push_back(line.append(i == marked ? ">>" : ""));
    }
    std::string help(" ");
    help += mainentries[marked].help;
    lines.insert(lines.end(), {"", "", help});
    return mainmenudrawn(marked) + cursorto(lines, 2 + static_cast<std::size_t>(marked), 19, cols);
}

// The cursor's way back from the marked item of the menu (as mainmenu leaves it) to the end of
// its help text, once an item is chosen: a line end for each row down, then the columns.
inline std::string mainmenuback(int marked, int cols = 80) {
    int help = 1 + linecols(mainentries[marked].help);
    int up = 6 - marked + (help > cols ? (help - 1) / cols : 0);
    int col = help > cols ? (help - 1) % cols + 1 : help;
    return std::string(static_cast<std::size_t>(up), '\n') + "\r\x1b[" + std::to_string(col) + "C";
}
