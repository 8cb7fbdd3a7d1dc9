// The Windows side of a file's replacement: CreateFileW with CREATE_NEW, FlushFileBuffers,
// then MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
// (ReplaceFileW would also keep the old file's access list, but Wine's fails whenever it is
// given no backup name.)
//
// What POSIX calls permission bits is here the file's attributes: a read-only target is
// refused before anything is written (MoveFileExW would replace it under Wine), and the new
// file gets the attributes of the one it replaces, or, for a copy, of the file it copies; its
// access list is the folder's, as for any new file. Windows replaces no file that a handle
// holds open: that is a write failure, the target left as it was. Links: see find_win.cpp; a
// link is written through by the name it leads to, except in the place of the program's own
// file, where the link itself is replaced.

#include "files/replace.h"

#include <windows.h>

#include "files/names_win.h"

const bool crlftext = true;
const int holdretryms = 2000;

void pausems(int ms) {
    Sleep(static_cast<DWORD>(ms));
}

fault heldnow(const std::string& target) {
    // Deleting is what a replacement does to the old file; every sharing is allowed, so only
    // a handle that denies it refuses (an editor, a backup program).
    HANDLE h = CreateFileW(widename(target).c_str(), DELETE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? fault::none
                                                                          : winfault(err);
    }
    CloseHandle(h);
    return fault::none;
}

namespace {

// The final name a link at `name` leads to, where a write through it lands; false when it leads
// nowhere that can be opened.
bool finalname(std::string& name) {
    HANDLE h = CreateFileW(widename(name).c_str(), 0,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    std::wstring to(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, to.data(), static_cast<DWORD>(to.size()), 0);
    if (n >= to.size()) {
        to.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, to.data(), static_cast<DWORD>(to.size()), 0);
    }
    CloseHandle(h);
    if (n == 0 || n >= to.size())
        return false;
    to.resize(n);
    name = utf8name(to);
    return !name.empty();
}

// A fresh name beside `target`, as mkstemp would make one: the process, the clock and a count,
// six letters of them. CREATE_NEW makes sure no other file has it.
std::string freshname(const std::string& target) {
    static unsigned count = 0;
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    unsigned long long v = (static_cast<unsigned long long>(t.QuadPart) << 16) ^
                           (static_cast<unsigned long long>(GetCurrentProcessId()) << 40) ^
                           (++count * 0x9E3779B97F4A7C15ull);
    constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = target + ".tmp";
    for (int i = 0; i < 6; ++i, v /= 36)
        name += letters[v % 36];
    return name;
}

} // namespace

// Nothing, or a file on a disk that is not read-only. A directory, a device or a pipe is no
// file to replace.
bool replaceable(std::string& target, bool ownname, fileperms& found) {
    BY_HANDLE_FILE_INFORMATION info;
    int there = standing(widename(target), ownname, info);
    if (there == 1 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !ownname) {
        if (!finalname(target))
            return false;
        there = standing(widename(target), false, info);
    }
    if (there != 1) {
        if (there == -1)
            SetLastError(ERROR_BAD_FILE_TYPE); // no file to replace: told without a kind
        return there == 0;
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        SetLastError(ERROR_FILE_READ_ONLY); // told as read-only
        return false;
    }
    found = fileperms{true, info.dwFileAttributes & passedattrs, 0, 0};
    return true;
}

bool roomfor(const std::string&) {
    return true;
}

int tempbeside(const std::string& target, std::string& temp) {
    for (int i = 0; i < 100; ++i) {
        std::string name = freshname(target);
        // Shared for deleting: the ending events remove it while it is still open.
        HANDLE h =
            CreateFileW(widename(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return -1;
        }
        temp = name;
        return HandleToLong(h);
    }
    return -1;
}

// The attributes are set once the file is closed.
bool tempclose(int handle, const std::string& temp, const fileperms& perms) {
    HANDLE h = LongToHandle(handle);
    bool ok = FlushFileBuffers(h) != 0;
    DWORD err = ok ? 0 : GetLastError(); // the flush's failure is the one told
    ok = CloseHandle(h) != 0 && ok;
    if (!ok) {
        if (err != 0)
            SetLastError(err);
        return false;
    }
    DWORD attrs = perms.known ? perms.mode : 0;
    SetFileAttributesW(widename(temp).c_str(), attrs ? attrs : FILE_ATTRIBUTE_NORMAL);
    return true;
}

bool tempinplace(const std::string& temp, const std::string& target) {
    return MoveFileExW(widename(temp).c_str(), widename(target).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool tempkeepas(const std::string& temp, const std::string& name) {
    // Without MOVEFILE_REPLACE_EXISTING nothing standing there is replaced, a link among it.
    return MoveFileExW(widename(temp).c_str(), widename(name).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

void tempabandon(int handle) {
    CloseHandle(LongToHandle(handle));
}
