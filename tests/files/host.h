// What the files room's suite expects of the side it runs on: the host's text.
#pragma once

#include <string>
#include <string_view>

#include "files/replace.h"

// `bytes` as the host's text files hold them: on Windows every line feed after a carriage
// return.
inline std::string host(std::string_view bytes) {
    std::string text;
    for (char c : bytes) {
        if (c == '\n' && crlftext)
            text += '\r';
        text += c;
    }
    return text;
}
