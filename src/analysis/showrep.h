// The last step of the analysis item: on request, the words of out.dat on the console.
#pragma once

#include <string>
#include <string_view>

// What the viewer shows of a file's bytes: every word preceded by one space, and one more
// space when the file ends in whitespace or holds no word.
std::string showtext(std::string_view bytes);

// Asks whether to show out.dat and, on Yes, shows it (or says it does not exist, or that it
// cannot be read).
void showrep();
