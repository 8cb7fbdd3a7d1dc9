// What the end-to-end tests say to and expect of the program: the screens and questions the
// items share, the conversions between UTF-8 texts and the console's bytes, a user's steps
// through the main menu, the questions, the pauses and the word prompts (over the
// pseudo-terminal and over Wine alike), and the same steps as key scripts. Texts are given in
// UTF-8 and shown or typed in the encoding of the run's console.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/mainmenu.h"
#include "common/text.h"
#include "e2e/pty.h"

inline constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";
inline constexpr std::string_view productmenutitle = "выберите товар";
// The line below a part of a long text on a terminal of known height, showing its lines
// `first` to `last` of `count`; and how every such line starts.
inline std::string pagemark(int first, int last, int count) {
    return " строки " + std::to_string(first) + "-" + std::to_string(last) + " из " +
           std::to_string(count) + "; дальше: любая клавиша, назад: b, до конца: q";
}
// The same cut to the `cols - 1` characters that a terminal `cols` wide shows of it.
inline std::string pagemark(int first, int last, int count, int cols) {
    std::string m = pagemark(first, last, count);
    std::size_t at = 0;
    for (int n = 0; at < m.size() && n < cols - 1; ++n)
        for (++at; at < m.size() && (static_cast<unsigned char>(m[at]) & 0xC0) == 0x80;)
            ++at;
    return m.substr(0, at);
}
inline constexpr std::string_view pagemarkstart = " строки ";
// What erases the marker line before the next part.
inline constexpr std::string_view markererase = "\r\x1b[K";
// The line under a report that lists no shop, on a terminal only.
inline constexpr std::string_view noshopline =
    "\n ни один магазин не продаёт этот товар дороже средней цены больше чем на 10%";

// The yes/no questions of the data entry (item 2) and of the report viewer (item 1).
inline constexpr std::string_view q_create = "файл не существует\n создать файл?",
                                  q_fill = "файл существует, хотите приступить к его заполнению?",
                                  q_shop = "ввести данные?",
                                  q_product = "ввести описание имеющегося продукта?",
                                  q_view = "вывести содержимое файла с результатами поиска?";
// The line under q_fill on a terminal when db.dat holds something, and the question with it.
inline constexpr std::string_view fillnote =
    " файл будет заполнен заново, а прежнее содержимое сохранится в db.dat.bak";
inline const std::string q_fillkept = std::string(q_fill) + "\n" + std::string(fillnote);
// The data entry's last line, before its closing key (misspelt by the program itself).
inline constexpr std::string_view closing = "нажмите любую клафишу";
// The line above an out.dat that this search did not write.
inline constexpr std::string_view earlier = "в файле out.dat результаты прежнего поиска:\n";
// The line of a data entry left with Esc.
inline constexpr std::string_view cancelled = " ввод отменён, файл db.dat оставлен прежним\n";
// The same where there is no db.dat to keep.
inline constexpr std::string_view cancelledbare = " ввод отменён\n";

// Keys as a terminal sends them.
inline constexpr std::string_view k_up = "\x1b[A", k_down = "\x1b[B", k_right = "\x1b[C",
                                  k_left = "\x1b[D", k_enter = "\r", k_esc = "\x1b";

// A yes/no question's screen with Yes or No marked, as a pipe gets it.
inline std::string plainyesno(std::string_view question, bool yes) {
    // "Yes" and "no" keep their columns; the No line ends in a lone carriage return.
    return std::string(question) + "\n" +
           (yes ? " << Yes >>    no   \n" : "    Yes    << no >>\n\r");
}

// The same on a terminal, as a redraw of the screen draws it: the marked answer in reverse
// video.
inline std::string yesnolit(std::string_view question, bool yes) {
    return std::string(question) + "\n" +
           (yes ? " <<" + reversed(" Yes ") + ">>    no   \n"
                : "    Yes    <<" + reversed(" no ") + ">>\n\r");
}

// The question on a terminal `cols` wide as it waits for its answer: the cursor on the marked
// answer's first letter.
inline std::string yesno(std::string_view question, bool yes, int cols = 80) {
    std::string answer = yes ? " << Yes >>    no   " : "    Yes    << no >>";
    return yesnolit(question, yes) + cursorto({answer, ""}, 0, yes ? 4 : 14, cols);
}

// The main menu and a question as the run `t` shows them: on its terminal's width, or as a pipe
// gets them where the program shows no marks.
template <class T> std::string menuof(const T& t, int marked) {
    return t.lit() ? mainmenu(marked, t.width()) : plainmenu(marked);
}
// The menu as a redraw of the screen draws it (no move of the cursor).
template <class T> std::string menudrawnof(const T& t, int marked) {
    return t.lit() ? mainmenudrawn(marked) : plainmenu(marked);
}
// The menu once item `marked` is chosen: the cursor gone back to the end of the help text.
template <class T> std::string menuleftof(const T& t, int marked) {
    return menuof(t, marked) + (t.lit() ? mainmenuback(marked, t.width()) : "");
}
template <class T> std::string yesnoof(const T& t, std::string_view question, bool yes) {
    return t.lit() ? yesno(question, yes, t.width()) : plainyesno(question, yes);
}

// What stands on the screen once the question is answered: the cursor gone back below it.
inline std::string yesnotaken(std::string_view question, bool yes) {
    return yesno(question, yes) + "\n\r";
}

// A list without help texts on a terminal `cols` wide that holds it whole: `title`, an empty
// line, the items, the marked one in reverse video with the cursor on its first letter.
inline std::string listscreen(std::string_view title, const std::vector<std::string>& items,
                              int marked, int cols = 80) {
    std::vector<std::string> lines = {std::string(title), ""};
    std::string s = std::string(title) + "\n";
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        lines.push_back("\t\t" + (i == marked ? "<<" + items[i] + ">>" : "  " + items[i]));
        s += "\n\t\t" + (i == marked ? litmark(items[i]) : "  " + items[i]);
    }
    return s + cursorto(lines, 2 + static_cast<std::size_t>(marked), 18, cols);
}

// A UTF-8 text in the bytes of the run's console, and back.
template <class T> std::string console(const T& t, std::string_view utf8) {
    return encoded(utf8, t.charmap());
}
std::string fromconsole(const ptyrun& t, std::string_view bytes);

// A user's steps, the same over the pseudo-terminal (ptyrun) and Wine (winerun): each harness
// `T` has send, charmap, its patience, and see, showsexactly and shown over UTF-8 texts.

// Waits for `utf8` to appear after the mark (see ptyrun::waitfor); a failure names the text
// and shows the screen.
template <class T> bool see(T& t, std::string_view utf8, int ms = T::patience) {
    if (t.see(utf8, ms))
        return true;
    ADD_FAILURE() << "not shown: " << utf8 << "\nscreen:\n" << t.shown();
    return false;
}
// Waits for the screen to be exactly `utf8` (see ptyrun::waitscreen); a failure shows both.
template <class T> bool showsexactly(T& t, std::string_view utf8, int ms = T::patience) {
    if (t.showsexactly(utf8, ms))
        return true;
    ADD_FAILURE() << "wanted the screen:\n" << utf8 << "\nscreen:\n" << t.shown();
    return false;
}

// At the main menu, as it is drawn with its first item marked, chooses item `n` (1-based)
// with arrow down and Enter.
template <class T> bool choose(T& t, int n) {
    if (!showsexactly(t, menuof(t, 0)))
        return false;
    for (int i = 1; i < n; ++i)
        t.send(k_down);
    t.send(k_enter);
    return true;
}
// At the yes/no screen of `question`, answers Yes (Enter) or No (arrow right, Enter).
template <class T> bool answer(T& t, std::string_view question, bool yes) {
    if (!showsexactly(t, yesnoof(t, question, true)))
        return false;
    if (!yes) {
        t.send(k_right);
        if (!showsexactly(t, yesnoof(t, question, false)))
            return false;
    }
    t.send(k_enter);
    return true;
}
// At the pause, presses `key`.
template <class T> bool pastpause(T& t, std::string_view key = " ") {
    if (!see(t, pausetext))
        return false;
    t.send(key);
    return true;
}
// At `prompt`, types a line of words and Enter.
template <class T> bool typeline(T& t, std::string_view prompt, std::string_view words) {
    if (!see(t, prompt))
        return false;
    t.send(console(t, words) + "\r");
    return true;
}

// Item 1 on the db.dat at hand: its count of `shops`, past its pause, up to the product menu.
template <class T> bool toproducts(T& t, int shops) {
    return choose(t, 1) && see(t, "имеет " + std::to_string(shops) + " эллемент(ов)") &&
           pastpause(t) && see(t, productmenutitle);
}
// Item 1 on an empty db.dat beside an out.dat of `report` (its bytes), so the viewer shows that
// as an earlier search's; answers Yes to it.
template <class T> bool toearlier(T& t, std::string_view report) {
    t.writefile("db.dat", "");
    t.writefile("out.dat", report);
    return choose(t, 1) && see(t, "файл пуст") && pastpause(t) && see(t, "стек пуст") &&
           answer(t, q_view, true);
}

// The question whether to fill db.dat as a terminal shows it: with fillnote when db.dat holds
// something.
template <class T> std::string fillq(const T& t) {
    return t.readfile("db.dat").empty() ? std::string(q_fill) : q_fillkept;
}
// In the data entry: opens item 2 on an existing db.dat and says Yes to filling it.
template <class T> bool startfill(T& t) {
    return choose(t, 2) && answer(t, fillq(t), true);
}
// Says Yes to a shop and types its address.
template <class T>
bool shop(T& t, std::string_view city, std::string_view street, std::string_view house) {
    return answer(t, q_shop, true) && typeline(t, "город ", city) &&
           typeline(t, "улица ", street) && typeline(t, "номер дома ", house);
}
// Says Yes to a product and types its name, price and date.
template <class T>
bool product(T& t, std::string_view name, std::string_view price, std::string_view day,
             std::string_view month, std::string_view year) {
    return answer(t, q_product, true) && typeline(t, "наименование ", name) &&
           typeline(t, "цена ", price) && typeline(t, "день  ", day) &&
           typeline(t, "месяц ", month) && typeline(t, "год  ", year);
}
// Answers No to the product question and then to the shop question, and leaves the dialogue
// by its closing key.
template <class T> bool finish(T& t) {
    if (!answer(t, q_product, false) || !answer(t, q_shop, false) || !see(t, closing))
        return false;
    t.send("x");
    return true;
}

// The ways a user makes the program draw its screen again: a resize, Ctrl+Z and a continue, a
// stop from outside and a continue.
struct redrawer {
    const char* what;
    std::function<void(ptyrun&)> wake;
};
const std::vector<redrawer>& redrawers();

// Key scripts for runs that are given all their keys at once (see runscript). The main menu
// starts on item 1 every time, so Up and Enter are the exit item; a space answers each pause,
// Enter a yes/no question's default Yes, Right and Enter its No.
inline const std::string s_leave = "\x1b[A\r ";
// Item 1 on a db.dat with products: the item, the loader's pause, the first product, Yes to
// the viewer, its pause; then the exit item.
inline const std::string s_analyse = "\r \r\r " + s_leave;
// Item 2 on an existing db.dat: Yes to filling it, Yes to a shop, Тверь, Мира, 7.
inline const std::string s_mirashop = "\x1b[B\r\r\rТверь\nМира\n7\n";
// No to the next product and to the next shop, the closing key and the pause after the item;
// then the exit item.
inline const std::string s_endfill = "\x1b[C\r\x1b[C\r  " + s_leave;
// db.dat after that one shop with no product, as s_mirashop and s_endfill (or shop() and
// finish()) type it.
inline constexpr std::string_view mirashop = "\n0\nТверь\nМира\n7\n***";
