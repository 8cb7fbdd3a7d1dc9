// The yes/no prompt: a question and the answer line, Yes first on every call.
#pragma once

#include <string>
#include <string_view>

// The answer line for `answer` (1 Yes, 0 No), exactly as it is written.
std::string_view sshowqline(int answer);

// Asks `question` (storage code page) until Enter; 1 for Yes, 0 for No.
int sshowq(std::string_view question);
