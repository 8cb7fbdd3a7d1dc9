// The Windows side of the terminal: the console's input mode, its key events turned into the
// bytes a terminal sends, the waits for input, the window's size, the console's code page, and
// the control events (Ctrl+C, Ctrl+Break, closing the window) that end the run.
//
// Key mode for the whole run: no line input, no echo, window events on, Ctrl+C still the
// system's (so that it reaches the handler as on a terminal it is a signal). Keys are read as
// events (ReadConsoleInputW), never as characters of the input code page: in code page 866 the
// letter "р" is 224, the arrows' first code. Each key becomes the bytes the key decoder knows
// from a terminal: an arrow, Home, End, PgUp, PgDn, Insert, Delete and F1..F12 the xterm
// sequences (with the modifiers held in their parameter, as xterm sends them), a character its
// bytes in the console's code page, Enter CR. A lone Esc needs no wait to tell it from a
// sequence: the next wait for more of it ends at once.
//
// The code pages are read, never set, so they are as found after every exit; the modes found
// are put back at every exit and by the control handler, which runs in a thread of its own
// while the program is blocked in a read: it takes the temporary files' lock, removes them,
// leaves the alternate screen, puts the modes back and ends the process. There is no stop and
// continue here; a resize comes as a window event and redraws.

#include "console/terminal.h"

#include <windows.h>

#include <string>

#include "console/conout_win.h"
#include "console/console.h"
#include "console/output.h"
#include "files/tempfile.h"

namespace {

struct termstate {
    bool tty = false;   // standard input is a console whose mode we set
    DWORD found = 0;    // its mode found at start
    DWORD keyset = 0;   // key mode
    bool ready = false; // terminit has run
};

termstate ts;

unsigned endingmask = 0;   // the control events that end the program, one bit each
bool resized = false;      // a window event came and no redraw took it yet
bool escsettled = false;   // the last key given was a lone Esc: nothing of a sequence follows
wchar_t highsurrogate = 0; // the first half of a character outside the BMP

HANDLE inh() {
    return GetStdHandle(STD_INPUT_HANDLE);
}

BOOL WINAPI onctrl(DWORD ev) {
    if (ev >= 32 || !(endingmask & (1u << ev)))
        return FALSE;
    holdending hold; // kept until the end: no temporary file is made after the drop
    droptempsnow();
    altoffnow();
    restoreterm();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
    return TRUE;
}

// The code page of the console encoding `c`, for the characters typed.
UINT codepageof(coding c) {
    switch (c) {
    case coding::utf8:
        return CP_UTF8;
    case coding::cp866:
        return 866;
    case coding::koi8r:
        return 20866;
    case coding::cp1251:
        return 1251;
    case coding::ascii:
        break;
    }
    return 20127; // US-ASCII
}

// The character `w` (one or two UTF-16 units) in the console encoding; "?" where it has none.
std::string charbytes(const wchar_t* w, int n) {
    UINT cp = codepageof(concoding());
    char out[8];
    BOOL lossy = FALSE;
    int got = WideCharToMultiByte(cp, cp == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, w, n, out,
                                  sizeof out, nullptr, cp == CP_UTF8 ? nullptr : &lossy);
    return got <= 0 || lossy ? "?" : std::string(out, static_cast<std::size_t>(got));
}

// The xterm modifier parameter of the keys held (1: none), as in "ESC [ 1 ; 5 A" for Ctrl+Up.
int modifiers(DWORD ctl) {
    int m = 1;
    if (ctl & SHIFT_PRESSED)
        m += 1;
    if (ctl & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED))
        m += 2;
    if (ctl & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED))
        m += 4;
    return m;
}

// The sequence a terminal sends for the special key `vk`; "" when it is none.
std::string specialkey(WORD vk, DWORD ctl) {
    struct special {
        WORD vk;
        char final; // the final byte of "ESC [ 1 ; m X" or of "ESC O X"
        int number; // the number of "ESC [ n ~", where `final` is 0
        bool ss3;   // sent as "ESC O X" when no modifier is held
    };
    static constexpr special keys[] = {
        {VK_UP, 'A', 0, false},   {VK_DOWN, 'B', 0, false}, {VK_RIGHT, 'C', 0, false},
        {VK_LEFT, 'D', 0, false}, {VK_HOME, 'H', 0, false}, {VK_END, 'F', 0, false},
        {VK_F1, 'P', 0, true},    {VK_F2, 'Q', 0, true},    {VK_F3, 'R', 0, true},
        {VK_F4, 'S', 0, true},    {VK_PRIOR, 0, 5, false},  {VK_NEXT, 0, 6, false},
        {VK_INSERT, 0, 2, false}, {VK_DELETE, 0, 3, false}, {VK_F5, 0, 15, false},
        {VK_F6, 0, 17, false},    {VK_F7, 0, 18, false},    {VK_F8, 0, 19, false},
        {VK_F9, 0, 20, false},    {VK_F10, 0, 21, false},   {VK_F11, 0, 23, false},
        {VK_F12, 0, 24, false},
    };
    for (const special& k : keys) {
        if (k.vk != vk)
            continue;
        // Appended piece by piece: MinGW's GCC 12 warns falsely (-Wrestrict) on a chain of +.
        int m = modifiers(ctl);
        std::string s = k.ss3 && m == 1 ? "\x1bO" : "\x1b[";
        if (k.final == 0)
            s += std::to_string(k.number);
        else if (m > 1)
            s += "1";
        if (m > 1)
            s.append(";").append(std::to_string(m));
        s += k.final == 0 ? '~' : k.final;
        return s;
    }
    return "";
}

// The bytes of one key press, as a terminal sends them; "" for a key that gives none (Shift,
// Ctrl, Alt alone, and the like).
std::string keybytes(const KEY_EVENT_RECORD& k) {
    if (std::string s = specialkey(k.wVirtualKeyCode, k.dwControlKeyState); !s.empty())
        return s;
    if (k.wVirtualKeyCode == VK_RETURN)
        return "\r"; // Ctrl+Enter too, which a terminal's line feed becomes
    if (k.wVirtualKeyCode == VK_ESCAPE)
        return "\x1b";
    wchar_t c = k.uChar.UnicodeChar;
    if (c >= 0xD800 && c < 0xDC00) { // the rest comes with the next event
        highsurrogate = c;
        return "";
    }
    if (c >= 0xDC00 && c < 0xE000) {
        wchar_t pair[2] = {highsurrogate, c};
        bool whole = highsurrogate != 0;
        highsurrogate = 0;
        return whole ? charbytes(pair, 2) : "?";
    }
    highsurrogate = 0;
    if (c == 0)
        return "";
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    return charbytes(&c, 1);
}

// Takes the events the console holds and appends the keys' bytes to `in`; after a lone Esc it
// stops, so that the keys after it are never read as the rest of a sequence. False when the
// console cannot be read.
bool takeevents(std::string& in) {
    DWORD pending = 0;
    if (!GetNumberOfConsoleInputEvents(inh(), &pending))
        return false;
    for (; pending > 0; --pending) {
        INPUT_RECORD r;
        DWORD n = 0;
        if (!ReadConsoleInputW(inh(), &r, 1, &n))
            return false;
        if (n == 0)
            return true;
        if (r.EventType == WINDOW_BUFFER_SIZE_EVENT)
            resized = true;
        if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown)
            continue;
        std::string b = keybytes(r.Event.KeyEvent);
        for (WORD i = 0; i < r.Event.KeyEvent.wRepeatCount && !b.empty(); ++i)
            in += b;
        if (b == "\x1b") {
            escsettled = true;
            return true;
        }
    }
    return true;
}

// How long is left of a wait of `ms` (negative: no limit) that started at `start`.
DWORD left(int ms, ULONGLONG start) {
    if (ms < 0)
        return INFINITE;
    ULONGLONG gone = GetTickCount64() - start;
    auto limit = static_cast<ULONGLONG>(ms);
    return gone >= limit ? 0 : static_cast<DWORD>(limit - gone);
}

// Waits for key events on the console. Every key comes as a key-down and a key-up event, both
// of which end the wait: the wait goes on, for the time left, until a key gives bytes.
waited consolewait(std::string& in, int ms, bool winch) {
    ULONGLONG start = GetTickCount64();
    for (;;) {
        DWORD r = WaitForSingleObject(inh(), left(ms, start));
        if (r == WAIT_TIMEOUT)
            return waited::timeout;
        std::size_t had = in.size();
        if (r != WAIT_OBJECT_0 || !takeevents(in))
            return waited::ended;
        if (in.size() > had)
            return waited::input;
        if (winch && resized) {
            resized = false;
            return waited::redraw;
        }
    }
}

// Waits for bytes on standard input that is no console: a pipe or a file. A wait with a limit
// (the rest of an ESC sequence) looks at a pipe every few milliseconds, since a pipe's handle
// cannot be waited on; the end of input is a read of no bytes, or a pipe whose writer is gone.
waited streamwait(std::string& in, int ms) {
    HANDLE h = inh();
    if (ms >= 0 && GetFileType(h) == FILE_TYPE_PIPE) {
        ULONGLONG start = GetTickCount64();
        for (;;) {
            DWORD avail = 0;
            if (!PeekNamedPipe(h, nullptr, 0, nullptr, &avail, nullptr) || avail > 0)
                break; // the read tells what became of it
            DWORD rest = left(ms, start);
            if (rest == 0)
                return waited::timeout;
            Sleep(rest < 10 ? rest : 10);
        }
    }
    char buf[4096];
    DWORD n = 0;
    if (!ReadFile(h, buf, sizeof buf, &n, nullptr) || n == 0)
        return waited::ended;
    in.append(buf, n);
    return waited::input;
}

// Console sizes: the window on standard output, or else on the console of standard input.
bool windowinfo(CONSOLE_SCREEN_BUFFER_INFO& bi) {
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &bi))
        return true;
    DWORD m;
    if (!GetConsoleMode(inh(), &m))
        return false;
    HANDLE h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    bool ok = GetConsoleScreenBufferInfo(h, &bi) != 0;
    CloseHandle(h);
    return ok;
}

} // namespace

void guardfds() {
    constexpr DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (DWORD std : which) {
        HANDLE h = GetStdHandle(std);
        if (h != nullptr && h != INVALID_HANDLE_VALUE)
            continue;
        // Opened the other way round, NUL fails every read or write as the missing handle
        // did: a closed screen is still no screen.
        DWORD access = std == STD_INPUT_HANDLE ? GENERIC_WRITE : GENERIC_READ;
        HANDLE null = CreateFileW(L"NUL", access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (null != INVALID_HANDLE_VALUE)
            SetStdHandle(std, null);
    }
}

coding localecoding() {
    // The console's output code page; with no console, the system's OEM one, as a console
    // would have it.
    UINT cp = GetConsoleOutputCP();
    switch (cp ? cp : GetOEMCP()) {
    case 65001:
        return coding::utf8;
    case 866:
        return coding::cp866;
    case 20866:
        return coding::koi8r;
    case 1251:
        return coding::cp1251;
    default:
        return coding::ascii;
    }
}

void terminit() {
    if (ts.ready)
        return;
    ts.ready = true;
    everyending([](int ev) { endingmask |= 1u << ev; });
    SetConsoleCtrlHandler(onctrl, TRUE);
    if (GetConsoleMode(inh(), &ts.found)) {
        ts.tty = true;
        ts.keyset =
            (ts.found & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                            ENABLE_MOUSE_INPUT | ENABLE_VIRTUAL_TERMINAL_INPUT)) |
            ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
    }
    outkeymode();
    setmode(mode::key);
}

void setmode(mode m) {
    if (ts.tty)
        SetConsoleMode(inh(), m == mode::key ? ts.keyset : ts.found);
}

bool onterminal() {
    return ts.tty;
}

editchars termedit() {
    // Backspace, and Ctrl+Z, the console's end of input, on an empty line.
    return editchars{.erase = 0x08, .eof = 0x1a};
}

void restoreterm() {
    if (ts.tty)
        SetConsoleMode(inh(), ts.found);
    outrestore();
}

waited termwait(std::string& in, int ms, bool winch) {
    if (winch && resized) {
        resized = false;
        return waited::redraw;
    }
    // A lone Esc is settled the moment it is taken: the wait for the rest of it ends now.
    bool settled = escsettled;
    escsettled = false;
    if (settled && ms >= 0)
        return waited::timeout;
    return ts.tty ? consolewait(in, ms, winch) : streamwait(in, ms);
}

int winrows() {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    return windowinfo(bi) ? bi.srWindow.Bottom - bi.srWindow.Top + 1 : 0;
}

int wincols() {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    return windowinfo(bi) ? bi.srWindow.Right - bi.srWindow.Left + 1 : 0;
}
