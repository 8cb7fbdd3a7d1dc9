// The yes/no prompt: a question and the answer line, Yes first on every call.
#pragma once

#include <string_view>

// What sshowq gives for Esc where its caller lets Esc leave the question.
inline constexpr int answer_left = -1;

// Asks `question` (storage code page) until Enter; 1 for Yes, 0 for No. With `esc`, a lone Esc
// on a terminal gives answer_left; without it Esc does nothing.
int sshowq(std::string_view question, bool esc = false);
