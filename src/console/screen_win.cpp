// The Windows side of the screen: standard output and standard error as handles, written with
// WriteFile in the console's code page (the console turns those bytes into its characters).
//
// Where the console processes VT sequences (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and
// later) the program's bytes go as they are. On an older console every sequence the program
// writes (sequences.h) is acted on here through the console's functions: the cursor home, the
// screen's erase, which blanks the whole buffer and so the scroll-back with it, and the
// marker line's erase; there is no alternate screen there, so its switches do nothing and the
// last screen of the run stays in the window after it.

#include "console/screen.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "console/conout_win.h"
#include "console/console.h"
#include "console/sequences.h"
#include "files/writeall.h"

namespace {

// Standard output as the run found it.
struct conout {
    bool known = false; // the mode was looked at
    bool console = false;
    DWORD found = 0; // the mode found
    bool vt = false; // VT processing is on
};

conout co;

HANDLE out() {
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

void lookat() {
    if (!co.known) {
        co.known = true;
        co.console = GetConsoleMode(out(), &co.found) != 0;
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

// Blanks from the cursor to the end of its line, in the attributes of the text; the cursor
// stays.
void eraseline(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(h, &bi) || bi.dwCursorPosition.X >= bi.dwSize.X)
        return;
    DWORD cells = static_cast<DWORD>(bi.dwSize.X - bi.dwCursorPosition.X), done = 0;
    FillConsoleOutputCharacterW(h, L' ', cells, bi.dwCursorPosition, &done);
    FillConsoleOutputAttribute(h, bi.wAttributes, cells, bi.dwCursorPosition, &done);
}

// Blanks from the cursor to the end of the buffer, in the attributes of the text; the cursor
// stays.
void erasebelow(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(h, &bi))
        return;
    DWORD size = static_cast<DWORD>(bi.dwSize.X) * static_cast<DWORD>(bi.dwSize.Y);
    DWORD at = static_cast<DWORD>(bi.dwCursorPosition.Y) * static_cast<DWORD>(bi.dwSize.X) +
               static_cast<DWORD>(bi.dwCursorPosition.X);
    DWORD done = 0;
    if (at >= size)
        return;
    FillConsoleOutputCharacterW(h, L' ', size - at, bi.dwCursorPosition, &done);
    FillConsoleOutputAttribute(h, bi.wAttributes, size - at, bi.dwCursorPosition, &done);
}

// The cursor `rows` down (up when below 0) and `cols` right (left), kept inside the buffer.
void movecursor(HANDLE h, int rows, int cols) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(h, &bi))
        return;
    auto clamp = [](int v, int most) {
        return static_cast<SHORT>(v < 0 ? 0 : v > most ? most : v);
    };
    COORD c{clamp(bi.dwCursorPosition.X + cols, bi.dwSize.X - 1),
            clamp(bi.dwCursorPosition.Y + rows, bi.dwSize.Y - 1)};
    SetConsoleCursorPosition(h, c);
}

// The program's sequences acted on, for a console without VT processing; text between them
// goes as it is.
bool novtwrite(HANDLE h, std::string_view bytes) {
    for (const vtpiece& p : vtpieces(bytes)) {
        switch (p.act) {
        case vtact::text:
            if (!conwrite(h, p.bytes))
                return false;
            break;
        case vtact::home:
            SetConsoleCursorPosition(h, COORD{0, 0});
            break;
        case vtact::erasescreen:
            erase(h);
            break;
        case vtact::eraseline:
            eraseline(h);
            break;
        case vtact::erasebelow:
            erasebelow(h);
            break;
        case vtact::up:
            movecursor(h, -p.count, 0);
            break;
        case vtact::right:
            movecursor(h, 0, p.count);
            break;
        case vtact::left:
            movecursor(h, 0, -p.count);
            break;
        case vtact::none:
            break;
        }
    }
    return true;
}

// Writes `bytes` to standard output, whatever it is.
bool put(std::string_view bytes) {
    lookat();
    if (!co.console)
        return writeall(HandleToLong(out()), bytes);
    return co.vt ? conwrite(out(), bytes) : novtwrite(out(), bytes);
}

DWORD WINAPI putnow(void* bytes) {
    auto* s = static_cast<std::string*>(bytes);
    put(*s);
    delete s;
    return 0;
}

} // namespace

void outvton() {
    lookat();
    if (co.console)
        co.vt = SetConsoleMode(out(), co.found | ENABLE_PROCESSED_OUTPUT |
                                          ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

void outrestore() {
    if (co.console && co.vt)
        SetConsoleMode(out(), co.found);
}

bool screenalt() {
    lookat();
    return co.console;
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
