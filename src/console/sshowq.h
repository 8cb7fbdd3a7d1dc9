// The yes/no prompt: a question and the answer line, Yes first on every call.
#pragma once

#include <string_view>

// Asks `question` (storage code page) until Enter; 1 for Yes, 0 for No.
int sshowq(std::string_view question);
