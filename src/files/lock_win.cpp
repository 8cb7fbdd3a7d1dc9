// The Windows side of the filling's lock: a file beside the one filled, "<name>.lock", opened
// by one process at a time and made to be deleted as its handle closes, and so with the
// process, however that ends. A file of that name found there is never deleted: it serves as
// the lock and stays.
//
// Not a byte lock on the file itself: the filling replaces that file while it holds the lock,
// and Windows replaces no file that some handle holds open. The lock file is hidden, and is
// there only while a filling runs.

#include "files/lock.h"

#include <windows.h>

#include <string>

#include "files/names_win.h"

namespace {

// Tries while the lock file of a filling that just ended is still on its way out.
constexpr int tries = 10;

// Opens the lock file `w`, shared with no one, so that a second copy's open fails while the
// handle lives. One made here goes with its handle; one found there (no copy holds it, or it
// would not open) is used as it is, and left.
HANDLE openlock(const std::wstring& w, bool make) {
    return CreateFileW(w.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                       make ? CREATE_NEW : OPEN_EXISTING,
                       make ? FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE : 0, nullptr);
}

} // namespace

lockstate lockfile(filelock& l, const char* name) {
    std::wstring w = widename(std::string(name) + ".lock");
    for (int i = 0; i < tries; ++i) {
        HANDLE h = openlock(w, true);
        if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
            h = openlock(w, false);
        if (h != INVALID_HANDLE_VALUE) {
            l.handle = reinterpret_cast<std::intptr_t>(h);
            return lockstate::held;
        }
        DWORD err = GetLastError();
        if (err == ERROR_SHARING_VIOLATION)
            return lockstate::busy;
        if (err != ERROR_ACCESS_DENIED) // a lock file on its way out refuses every open
            return lockstate::unsupported;
        Sleep(10);
    }
    return lockstate::unsupported;
}

void unlockfile(filelock& l) {
    if (l.handle != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(l.handle)); // a lock file made here goes with it
        l.handle = -1;
    }
}
