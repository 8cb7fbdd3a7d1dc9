// The Windows side of the screen: standard output and standard error as handles. A console is
// written in UTF-16 (WriteConsoleW), the program's bytes converted from their encoding (UTF-8
// there: localecoding), so that its texts read the same in every code page; a pipe or a file
// gets bytes in the console's output code page, as a program's output in cmd has them.
//
// Where the console processes VT sequences (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and
// later) the sequences go as they are, with DISABLE_NEWLINE_AUTO_RETURN where the console takes
// it, so that a line as wide as the window takes one row, as on a terminal; where it does not,
// the program's lines keep one column short (windowsize). On an older console every sequence
// the program writes (sequences.h) is acted on here through the console's functions: the
// cursor home and the screen's erase act on the window, the part of the buffer on view, so the
// user's earlier output above it stays in the buffer, as the scroll-back of a terminal does;
// the marker line's erase blanks the rest of its row. There is no alternate screen there, so
// its switches do nothing and the last screen of the run stays in the window after it.

#include "console/screen.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "console/conout_win.h"
#include "console/console.h"
#include "console/sequences.h"
#include "console/terminal.h"
#include "files/writeall.h"
#include "text/codepage.h"

namespace {

// Standard output as the run found it.
struct conout {
    bool known = false; // the mode was looked at
    bool console = false;
    DWORD found = 0;         // the mode found
    bool vt = false;         // VT processing is on
    bool early = true;       // writing the last column moves the cursor on (no deferred wrap)
    bool plainknown = false; // the text's attributes before the first reverse video
    WORD plain = 0;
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

// The encoding of every byte the program writes, chosen once (see localecoding).
coding written() {
    static const coding c = localecoding();
    return c;
}

// `bytes` in UTF-16, from code page `cp`; a byte sequence the page does not have is U+FFFD.
std::wstring widened(std::string_view bytes, UINT cp) {
    std::wstring w;
    if (bytes.empty())
        return w;
    int n = static_cast<int>(bytes.size());
    int wn = MultiByteToWideChar(cp, 0, bytes.data(), n, nullptr, 0);
    if (wn <= 0)
        return w;
    w.resize(static_cast<std::size_t>(wn));
    MultiByteToWideChar(cp, 0, bytes.data(), n, w.data(), wn);
    return w;
}

// One console write, whole, in UTF-16, in pieces the console takes at once.
bool conwrite(HANDLE h, std::string_view bytes) {
    std::wstring w = widened(bytes, winpage(written()));
    constexpr std::size_t piece = 8192;
    for (std::size_t at = 0; at < w.size();) {
        DWORD n = 0;
        auto want = static_cast<DWORD>(std::min(piece, w.size() - at));
        if (!WriteConsoleW(h, w.data() + at, want, &n, nullptr) || n == 0)
            return false;
        at += n;
    }
    return true;
}

// A write to a pipe or a file: in the console's output code page, as today's output is (the
// program's UTF-8 for a console goes there only when standard error is redirected alone).
bool streamwrite(HANDLE h, std::string_view bytes) {
    UINT cp = GetConsoleOutputCP();
    UINT page = winpage(pagecoding(cp ? cp : GetOEMCP()));
    UINT from = winpage(written());
    if (from == page || bytes.empty())
        return writeall(HandleToLong(h), bytes);
    std::wstring w = widened(bytes, from);
    int wn = static_cast<int>(w.size());
    DWORD flags = page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(page, flags, w.data(), wn, nullptr, 0, nullptr, nullptr);
    std::string b(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(page, flags, w.data(), wn, b.data(), n, page == CP_UTF8 ? nullptr : "?",
                            nullptr);
    return writeall(HandleToLong(h), b);
}

// The screen's erase through the console's functions: blanks over the window, the rows of the
// buffer on view, in the attributes of the text, and the cursor to its top left corner. The
// user's output above the window stays in the buffer, as a terminal's scroll-back does.
void erase(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (!GetConsoleScreenBufferInfo(h, &bi))
        return;
    COORD top{0, bi.srWindow.Top};
    DWORD rows = static_cast<DWORD>(bi.srWindow.Bottom - bi.srWindow.Top + 1);
    DWORD cells = static_cast<DWORD>(bi.dwSize.X) * rows, done = 0;
    FillConsoleOutputCharacterW(h, L' ', cells, top, &done);
    FillConsoleOutputAttribute(h, bi.wAttributes, cells, top, &done);
    SetConsoleCursorPosition(h, top);
}

// The cursor to the window's top left corner.
void home(HANDLE h) {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    if (GetConsoleScreenBufferInfo(h, &bi))
        SetConsoleCursorPosition(h, COORD{0, bi.srWindow.Top});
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

// Reverse video on (the colours of the text as found swapped) or off (those colours again).
void reverse(HANDLE h, bool on) {
    if (!co.plainknown) {
        CONSOLE_SCREEN_BUFFER_INFO bi;
        if (!GetConsoleScreenBufferInfo(h, &bi))
            return;
        co.plain = bi.wAttributes;
        co.plainknown = true;
    }
    WORD a = co.plain;
    WORD swapped = static_cast<WORD>((a & 0xFF00) | ((a & 0x0F) << 4) | ((a & 0xF0) >> 4));
    SetConsoleTextAttribute(h, on ? swapped : a);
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
            home(h);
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
        case vtact::reverse:
        case vtact::plain:
            reverse(h, p.act == vtact::reverse);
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
        return streamwrite(out(), bytes);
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
    if (!co.console)
        return;
    DWORD vt = co.found | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
    // DISABLE_NEWLINE_AUTO_RETURN where the console takes it: the cursor waits at the last
    // column, as a terminal's does.
    if (SetConsoleMode(out(), vt | DISABLE_NEWLINE_AUTO_RETURN)) {
        co.vt = true;
        co.early = false;
    } else {
        co.vt = SetConsoleMode(out(), vt) != 0;
    }
}

bool outwrapsearly() {
    lookat();
    return co.console && co.early;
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
    return GetConsoleMode(h, &mode) ? conwrite(h, bytes) : streamwrite(h, bytes);
}
