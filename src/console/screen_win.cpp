// The Windows side of the screen: standard output and standard error as handles, written with
// WriteFile in the console's code page (the console turns those bytes into its characters).
//
// Where the console processes VT sequences (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and
// later) the program's bytes go as they are. On an older console the few sequences it writes
// (output.cpp) are acted on here: the cursor home and the screen's erase through the console's
// functions; the alternate screen and the scroll-back's erase are left out, so there the run's
// screens stay in the scroll-back.

#include "console/screen.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "console/conout_win.h"
#include "files/writeall.h"

namespace {

struct outstate {
    bool known = false; // the mode was looked at
    bool console = false;
    DWORD found = 0; // the mode found
    bool vt = false; // VT processing is on
};

outstate os;

HANDLE out() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

void lookat() {
    if (!os.known) {
        os.known = true;
        os.console = GetConsoleMode(out(), &os.found) != 0;
    }
}

// One console write, whole.
bool conwrite(HANDLE h, std::string_view bytes) {
    return writeall(HandleToLong(h), bytes);
}

// The screen's erase through the console's functions: blanks over the whole buffer, in the
// attributes of the text, and the cursor to its start.
void erase(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(h, &bi))
        return;
    DWORD cells = static_cast<DWORD>(bi.dwSize.X) * static_cast<DWORD>(bi.dwSize.Y), done = 0;
    FillConsoleOutputCharacterW(h, L' ', cells, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(h, bi.wAttributes, cells, COORD{0, 0}, &done);
    SetConsoleCursorPosition(h, COORD{0, 0});
}

// The program's sequences acted on, for a console without VT processing; text between them
// goes as it is.
bool novtwrite(HANDLE h, std::string_view bytes) {
    constexpr std::string_view seqs[] = {"\x1b[H", "\x1b[2J", "\x1b[3J", "\x1b[?1049h",
                                         "\x1b[?1049l"};
    while (!bytes.empty()) {
        std::size_t esc = bytes.find('\x1b');
        if (!conwrite(h, bytes.substr(0, esc)))
            return false;
        if (esc == std::string_view::npos)
            return true;
        bytes.remove_prefix(esc);
        std::string_view seq = bytes.substr(0, 1); // an unknown ESC goes as text
        for (std::string_view s : seqs)
            if (bytes.starts_with(s))
                seq = s;
        if (seq == seqs[0])
            SetConsoleCursorPosition(h, COORD{0, 0});
        else if (seq == seqs[1])
            erase(h);
        else if (seq.size() == 1 && !conwrite(h, seq))
            return false;
        bytes.remove_prefix(seq.size());
    }
    return true;
}

// Writes `bytes` to standard output, whatever it is.
bool put(std::string_view bytes) {
    lookat();
    if (!os.console)
        return writeall(HandleToLong(out()), bytes);
    return os.vt ? conwrite(out(), bytes) : novtwrite(out(), bytes);
}

DWORD WINAPI putnow(void* bytes) {
    auto* s = static_cast<std::string*>(bytes);
    put(*s);
    delete s;
    return 0;
}

} // namespace

void outkeymode() {
    lookat();
    if (os.console)
        os.vt = SetConsoleMode(out(), os.found | ENABLE_PROCESSED_OUTPUT |
                                          ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void outrestore() {
    if (os.console && os.vt)
        SetConsoleMode(out(), os.found);
}

bool screenalt() {
    lookat();
    return os.console;
}

int screencols() {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(out(), &bi))
        return 0;
    return bi.srWindow.Right - bi.srWindow.Left + 1;
}

bool screenput(std::string_view bytes) {
    return put(bytes);
}

void screenputnow(std::string_view bytes) {
    // In a thread of its own, waited for a quarter of a second at most: a console whose
    // output is held (text being selected) or a pipe no one reads must not hold up the end.
    std::string* copy = nullptr; // the thread's own, freed by it
    try {
        copy = new std::string(bytes);
    } catch (...) {
    }
    HANDLE t = copy ? CreateThread(nullptr, 0, putnow, copy, 0, nullptr) : nullptr;
    if (!t) {
        delete copy;
        put(bytes);
        return;
    }
    WaitForSingleObject(t, 250);
    CloseHandle(t);
}

bool errput(std::string_view bytes) {
    HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode;
    return GetConsoleMode(h, &mode) ? conwrite(h, bytes) : writeall(HandleToLong(h), bytes);
}
