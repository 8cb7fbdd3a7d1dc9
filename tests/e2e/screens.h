// What the end-to-end tests say to and expect of the program: the screens every item shares,
// the conversions between UTF-8 texts and the console's bytes, and a user's steps through the
// main menu, the yes/no questions, the pauses and the word prompts. Texts are given in UTF-8
// and shown or typed in the encoding of the run's console.
#pragma once

#include <string>
#include <string_view>

#include "common/mainmenu.h"
#include "common/text.h"
#include "e2e/pty.h"

inline constexpr std::string_view pausetext = "Для продолжения нажмите любую клавишу . . . ";

// Keys as a terminal sends them.
inline constexpr std::string_view k_up = "\x1b[A", k_down = "\x1b[B", k_right = "\x1b[C",
                                  k_left = "\x1b[D", k_enter = "\r";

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
