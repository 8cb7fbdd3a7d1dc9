// The Windows side of the temporary-file registry and of the hold of the ending events.
//
// What ends the program here is the console's control events (Ctrl+C, Ctrl+Break, closing the
// window, logging off, shutting down). Their handler runs in a thread of its own while the
// program goes on, so the hold is a lock that the handler takes too: it waits for a hold to
// end, and once it has the lock no new temporary file can be made before the program ends.

#include "files/tempfile.h"

#include <windows.h>

#include <cstddef>
#include <mutex>

namespace {

// The control events whose default action ends the program.
constexpr DWORD endingevents[] = {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
                                  CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT};

constexpr int places = 2;
constexpr std::size_t maxpath = 4096;

// Wide names, ready for DeleteFileW without an allocation; L"" where a place is free.
wchar_t temps[places][maxpath];

std::recursive_mutex& guard() {
    static std::recursive_mutex m;
    return m;
}

} // namespace

void everyending(void (*fn)(int)) {
    for (DWORD ev : endingevents)
        fn(static_cast<int>(ev));
}

int registertemp(const char* path) {
    holdending hold;
    for (int i = 0; i < places; ++i) {
        if (temps[i][0] != L'\0')
            continue;
        int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, temps[i],
                                    static_cast<int>(maxpath));
        if (n <= 0) {
            temps[i][0] = L'\0';
            return -1;
        }
        return i;
    }
    return -1;
}

void forgettemp(int place) {
    holdending hold;
    if (place >= 0 && place < places)
        temps[place][0] = L'\0';
}

void droptemps() {
    droptempsnow();
}

void droptempsnow() {
    holdending hold;
    for (wchar_t* t : temps) {
        if (t[0] != L'\0') {
            // A file still open goes once its handle is closed, at the latest as the process
            // ends: every temporary file is opened to be deleted while open.
            DeleteFileW(t);
            t[0] = L'\0';
        }
    }
}

holdending::holdending() {
    guard().lock();
}

holdending::~holdending() {
    guard().unlock();
}
