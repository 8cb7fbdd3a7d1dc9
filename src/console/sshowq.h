// The yes/no prompt: a question and the answer line, Yes first on every call.
#pragma once

#include <string_view>

#include "console/marks.h"

// What sshowq gives for Esc where its caller lets Esc leave the question.
inline constexpr int answer_left = -1;

// Asks `question` (storage code page) until Enter; 1 for Yes, 0 for No. With `esc`, a lone Esc
// on a terminal gives answer_left; without it Esc does nothing.
int sshowq(std::string_view question, bool esc = false);

// The question's screen with `answer` marked (1 Yes, 0 No), in the storage code page, without
// the clear sequence; with `lit` the marked answer is shown in reverse video between its marks,
// as on a terminal, and `mark` is its first letter.
markedscreen sshowqscreen(std::string_view question, int answer, bool lit);

// The answer a letter typed at the question gives at once: 1 for д or y, 0 for н or n, either
// case (Windows-1251 codes); -1 for any other key, and for the second code of a two-code key
// (`prefixed`).
int sshowqkey(int key, bool prefixed);
