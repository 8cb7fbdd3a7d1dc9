// The Windows side of the terminal: the console's input mode, its key events turned into the
// bytes a terminal sends, the waits for input, the window's size, the console's code page, and
// the control events (Ctrl+C, Ctrl+Break, closing the window) that end the run.
//
// Key mode for the whole run: no line input, no echo, window events on, Ctrl+C still the
// system's (so that it reaches the handler as on a terminal it is a signal). Keys are read as
// events (ReadConsoleInputW), never as characters of the input code page: in code page 866 the
// letter "р" is 224, the arrows' first code. Each key becomes the bytes the key decoder knows
// from a terminal (keyevents.h), a character taken from the event's UTF-16 character: on a
// console that is the program's screen, its UTF-8 bytes, which a word's conversion turns
// straight into Windows-1251 (a character it lacks refused as on Linux); else its bytes in the
// console's code page. A lone Esc needs no wait to tell it from a sequence: the next wait for
// more of it ends at once.
//
// The code pages are read, never set, so they are as found after every exit; the modes found
// are put back at every exit and by the control handler, which runs in a thread of its own
// while the program is blocked in a read: it takes the temporary files' lock, removes them,
// leaves the alternate screen, puts the modes back and ends the process. There is no stop and
// continue here; a resize comes as a window event and redraws.

#include "console/terminal.h"

#include <windows.h>

#include <string>
#include <string_view>

#include "console/conout_win.h"
#include "console/console.h"
#include "console/keyevents.h"
#include "console/output.h"
#include "files/ending.h"
#include "files/tempfile.h"

namespace {

struct termstate {
    bool tty = false;   // standard input is a console whose mode we set
    DWORD found = 0;    // its mode found at start
    DWORD keyset = 0;   // key mode
    bool ready = false; // terminit has run
};

termstate ts;

unsigned endingmask = 0; // the control events that end the program, one bit each
bool resized = false;    // a window event came and no redraw took it yet
bool escsettled = false; // the last key given was a lone Esc: nothing of a sequence follows
keyeventstate keystate;  // what the key events taken leave for the next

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

// The character `ch` (one or two UTF-16 units) in the console encoding; "?" where it has none.
std::string charbytes(std::u16string_view ch) {
    wchar_t w[2] = {};
    int n = 0;
    for (char16_t u : ch.substr(0, 2))
        w[n++] = static_cast<wchar_t>(u);
    UINT cp = winpage(concoding());
    char out[8];
    BOOL lossy = FALSE;
    int got = WideCharToMultiByte(cp, cp == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS, w, n, out,
                                  sizeof out, nullptr, cp == CP_UTF8 ? nullptr : &lossy);
    return got <= 0 || lossy ? "?" : std::string(out, static_cast<std::size_t>(got));
}

// The console's own numbers, which keyevents.h names.
static_assert(vk_return == VK_RETURN && vk_escape == VK_ESCAPE && vk_prior == VK_PRIOR &&
              vk_next == VK_NEXT && vk_end == VK_END && vk_home == VK_HOME && vk_left == VK_LEFT &&
              vk_up == VK_UP && vk_right == VK_RIGHT && vk_down == VK_DOWN &&
              vk_insert == VK_INSERT && vk_delete == VK_DELETE && vk_f1 == VK_F1 &&
              vk_f1 + 11 == VK_F12);
static_assert(ctl_rightalt == RIGHT_ALT_PRESSED && ctl_leftalt == LEFT_ALT_PRESSED &&
              ctl_rightctrl == RIGHT_CTRL_PRESSED && ctl_leftctrl == LEFT_CTRL_PRESSED &&
              ctl_shift == SHIFT_PRESSED);

// The fields of a key event as the translation takes them.
keyevent eventof(const KEY_EVENT_RECORD& k) {
    keyevent e;
    e.down = k.bKeyDown != 0;
    e.vk = k.wVirtualKeyCode;
    e.ch = static_cast<char16_t>(k.uChar.UnicodeChar);
    e.ctl = k.dwControlKeyState;
    e.repeat = k.wRepeatCount;
    return e;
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
        if (r.EventType != KEY_EVENT)
            continue;
        eventbytes b = keyeventbytes(eventof(r.Event.KeyEvent), keystate, charbytes);
        in += b.bytes;
        if (b.esc) {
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

// Console sizes: the window on standard output (`output` set), or else on the console of
// standard input.
bool windowinfo(CONSOLE_SCREEN_BUFFER_INFO& bi, bool& output) {
    output = GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &bi) != 0;
    if (output)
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
    // On a console the program writes UTF-16 (screen_win.cpp), which it holds as UTF-8 until
    // then, so every code page reads the same. Output that is no console is in the console's
    // output code page, or, with no console, the system's OEM one, as a console would have it.
    DWORD mode;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode))
        return coding::utf8;
    UINT cp = GetConsoleOutputCP();
    return pagecoding(cp ? cp : GetOEMCP());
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
    outvton();
    setmode(mode::key);
}

void setmode(mode m) {
    if (ts.tty)
        SetConsoleMode(inh(), m == mode::key ? ts.keyset : ts.found);
}

bool keyboard() {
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

termsize windowsize() {
    CONSOLE_SCREEN_BUFFER_INFO bi;
    bool output = false;
    if (!windowinfo(bi, output))
        return termsize{};
    // Where writing the last column moves the cursor on (outwrapsearly), a line that fills
    // the row would take two: the program's lines keep one column short of it.
    int cols = bi.srWindow.Right - bi.srWindow.Left + 1;
    return termsize{bi.srWindow.Bottom - bi.srWindow.Top + 1,
                    cols > 1 && output && outwrapsearly() ? cols - 1 : cols, output};
}
