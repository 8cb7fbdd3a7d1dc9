// What the end-to-end tests say to and expect of the program: the screens and questions the
// items share, the conversions between UTF-8 texts and the console's bytes, a user's steps
// through the main menu, the questions, the pauses and the word prompts, and the same steps as
// key scripts. Texts are given in UTF-8 and shown or typed in the encoding of the run's console.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/mainmenu.h"
#include "common/text.h"
#include "e2e/pty.h"

inline constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";
inline constexpr std::string_view productmenutitle = "выберите товар";
// The line below a part of a long text on a terminal of known height.
inline constexpr std::string_view pagemark = " дальше: любая клавиша, до конца: Esc";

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

// A yes/no question's screen with Yes or No marked.
std::string yesno(std::string_view question, bool yes);

// A UTF-8 text in the bytes of the run's console, and back.
std::string console(const ptyrun& t, std::string_view utf8);
std::string fromconsole(const ptyrun& t, std::string_view bytes);

// Waits for `utf8` to appear after the mark (see ptyrun::waitfor); a failure names the text
// and shows the screen.
bool see(ptyrun& t, std::string_view utf8, int ms = 5000);
// Waits for the screen to be exactly `utf8` (see ptyrun::waitscreen); a failure shows both.
bool showsexactly(ptyrun& t, std::string_view utf8, int ms = 5000);

// At the main menu, as it is drawn with its first item marked, chooses item `n` (1-based)
// with arrow down and Enter.
bool choose(ptyrun& t, int n);
// At the yes/no screen of `question`, answers Yes (Enter) or No (arrow right, Enter).
bool answer(ptyrun& t, std::string_view question, bool yes);
// At the pause, presses `key`.
bool pastpause(ptyrun& t, std::string_view key = " ");
// At `prompt`, types a line of words and Enter.
bool typeline(ptyrun& t, std::string_view prompt, std::string_view words);

// The ways a user makes the program draw its screen again: a resize, Ctrl+Z and a continue, a
// stop from outside and a continue.
struct redrawer {
    const char* what;
    std::function<void(ptyrun&)> wake;
};
const std::vector<redrawer>& redrawers();

// The question whether to fill db.dat as a terminal shows it: with fillnote when db.dat holds
// something.
std::string fillq(const ptyrun& t);
// In the data entry: opens item 2 on an existing db.dat and says Yes to filling it.
bool startfill(ptyrun& t);
// Says Yes to a shop and types its address.
bool shop(ptyrun& t, std::string_view city, std::string_view street, std::string_view house);
// Says Yes to a product and types its name, price and date.
bool product(ptyrun& t, std::string_view name, std::string_view price, std::string_view day,
             std::string_view month, std::string_view year);
// Answers No to the product question and then to the shop question, and leaves the dialogue
// by its closing key.
bool finish(ptyrun& t);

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
