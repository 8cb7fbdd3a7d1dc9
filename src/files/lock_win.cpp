// The Windows side of the filling's lock: LockFileEx on one byte of the file, which dies with
// its handle and so with the process.
//
// Windows' byte locks are binding on every reader: the byte locked lies far past any file's
// end, so that the file itself stays readable (by the loader of another copy, and by this
// copy's own backup of it). Wine shows such a lock to Linux as a POSIX record lock, which the
// Linux program's flock does not see: a Linux copy and a Windows copy sharing one folder do not
// exclude each other.

#include "files/lock.h"

#include <windows.h>

#include "files/names_win.h"

namespace {

// Tries before giving up on a file that keeps being replaced under the lock.
constexpr int tries = 10;

// The byte locked: 2^62, far past any file's end.
constexpr DWORD lockhigh = 0x40000000;

HANDLE handleof(const filelock& l) {
    return reinterpret_cast<HANDLE>(l.handle);
}

// True when the open `h` is still the file that stands under `name`.
bool stillthere(HANDLE h, const std::wstring& name) {
    BY_HANDLE_FILE_INFORMATION held, now;
    return GetFileInformationByHandle(h, &held) && standing(name, false, now) == 1 &&
           held.dwVolumeSerialNumber == now.dwVolumeSerialNumber &&
           held.nFileIndexHigh == now.nFileIndexHigh && held.nFileIndexLow == now.nFileIndexLow;
}

} // namespace

filelock::~filelock() {
    unlockfile(*this);
}

lockstate lockfile(filelock& l, const char* name) {
    std::wstring w = widename(name);
    for (int i = 0; i < tries; ++i) {
        // Shared for deleting too: the filling replaces the file while it holds the lock.
        HANDLE h = CreateFileW(w.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return lockstate::unsupported;
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return lockstate::unsupported;
        }
        OVERLAPPED at{};
        at.OffsetHigh = lockhigh;
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            DWORD err = GetLastError();
            CloseHandle(h);
            return err == ERROR_LOCK_VIOLATION ? lockstate::busy : lockstate::unsupported;
        }
        // A copy that finished its filling meanwhile put a new file in the place of the one
        // locked here, and let its lock go: the lock must be on the file that stands there now.
        if (stillthere(h, w)) {
            l.handle = reinterpret_cast<std::intptr_t>(h);
            return lockstate::held;
        }
        CloseHandle(h);
    }
    return lockstate::unsupported;
}

void unlockfile(filelock& l) {
    if (l.handle != -1) {
        CloseHandle(handleof(l)); // closing the handle ends its lock
        l.handle = -1;
    }
}
