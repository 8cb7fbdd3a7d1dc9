// The last step of the analysis item: on request, the words of out.dat on the console.
#pragma once

#include <string>
#include <string_view>

// What the viewer shows of a file's bytes: every word preceded by one space, and one more
// space when the file ends in whitespace or holds no word. With `cols` (a terminal's width,
// the text starting in its first column) a line end goes before a space and its word that
// would run past the last column, so every line starts with a space and no word is split; a
// word wider than the line stands alone on its lines. With `cols` 0, one run of words.
std::string showtext(std::string_view bytes, int cols = 0);

// Asks whether to show out.dat and, on Yes, shows it (or says it does not exist, or that it
// cannot be read). Unless `fresh` (this search wrote it), it is shown under a line saying it
// holds the results of an earlier search.
void showrep(bool fresh);
