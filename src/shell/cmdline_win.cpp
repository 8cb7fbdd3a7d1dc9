// The Windows side of the command line: the arguments read in UTF-16 from GetCommandLineW and
// turned into the console's encoding, whatever the ANSI code page that argv was made in.
#include <windows.h>

#include <string>

#include "shell/cmdline.h"

namespace {

// A UTF-8 text in code page `cp`; a character the page lacks is "?", never a look-alike.
std::string inpage(const std::string& utf8, unsigned cp) {
    if (cp == CP_UTF8 || utf8.empty())
        return utf8;
    int n = static_cast<int>(utf8.size());
    int wn = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, nullptr, 0);
    std::wstring w(static_cast<std::size_t>(wn), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n, w.data(), wn);
    int bn = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w.data(), wn, nullptr, 0, "?", nullptr);
    std::string b(static_cast<std::size_t>(bn > 0 ? bn : 0), '\0');
    if (bn > 0)
        WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, w.data(), wn, b.data(), bn, "?", nullptr);
    return b;
}

} // namespace

std::vector<std::string> cmdargs(int argc, char** argv, coding c) {
    const wchar_t* line = GetCommandLineW();
    if (line == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::u16string w;
    for (; *line != L'\0'; ++line)
        w += static_cast<char16_t>(*line);
    std::vector<std::string> args = splitcmdline(w);
    for (std::size_t i = 1; i < args.size(); ++i)
        args[i] = args[i] == "/?" ? "--help" : inpage(args[i], winpage(c));
    return args;
}

std::string_view killedstatus() {
    return "0xC000013A\n(-1073741510) - прервана клавишами Ctrl+C, Ctrl+Break или закрытием окна.\n"_w;
}
