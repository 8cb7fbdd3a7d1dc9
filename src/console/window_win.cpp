// The Windows side of the console window: whether the console is this run's alone
// (GetConsoleProcessList gives one process: started from Explorer, not from cmd), and the key
// that lets it close.
#include <windows.h>

#include "console/window.h"

namespace {

// Shift, Ctrl, Alt and the like pressed alone: no key a person means as "any key".
bool modifier(WORD vk) {
    switch (vk) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
        return true;
    default:
        return false;
    }
}

} // namespace

bool ownwindow() {
    DWORD mode;
    if (!GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode))
        return false;
    DWORD list[2];
    return GetConsoleProcessList(list, 2) == 1;
}

void windowkey() {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    DWORD found;
    if (!GetConsoleMode(in, &found))
        return;
    // Key events one at a time, Ctrl+C still the system's: it ends the wait as it ends a run.
    SetConsoleMode(in, (found & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) |
                           ENABLE_PROCESSED_INPUT);
    FlushConsoleInputBuffer(in); // a key pressed before the message was shown ends no wait
    for (;;) {
        INPUT_RECORD r;
        DWORD n = 0;
        if (!ReadConsoleInputW(in, &r, 1, &n) || n == 0)
            break;
        if (r.EventType == KEY_EVENT && r.Event.KeyEvent.bKeyDown &&
            !modifier(r.Event.KeyEvent.wVirtualKeyCode))
            break;
    }
    SetConsoleMode(in, found);
}
