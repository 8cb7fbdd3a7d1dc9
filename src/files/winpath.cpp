// Windows paths past MAX_PATH, in the "\\?\" form that the system takes as it stands.
#include "files/winpath.h"

namespace {

// The UTF-16 length of a UTF-8 text: a character past the BMP (four bytes) takes two units.
std::size_t units(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) {
        auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

bool letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

std::string longpath(const std::string& full) {
    if (units(full) < max_path || full.starts_with("\\\\?\\") || full.starts_with("\\\\.\\"))
        return full;
    if (full.size() >= 3 && letter(full[0]) && full[1] == ':' && full[2] == '\\')
        return "\\\\?\\" + full;
    if (full.starts_with("\\\\"))
        return "\\\\?\\UNC\\" + full.substr(2);
    return full;
}
