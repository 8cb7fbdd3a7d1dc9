// The Windows side of a file's replacement: CreateFileW, WriteFile with the host's line ends,
// FlushFileBuffers, then MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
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
#include "files/tempfile.h"
#include "files/writeall.h"

namespace {

// The attributes a file keeps; the rest (read-only among them) are the system's or refused.
constexpr DWORD keptattrs =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The name a link at `name` leads to, where a write through it lands; false when it leads
// nowhere that can be opened.
bool linkend(std::string& name) {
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

// Whether what stands at `f.target` may be replaced: nothing, or a file on a disk that is not
// read-only. A directory, a device or a pipe is no file to replace.
bool replaceable(savefile& f) {
    BY_HANDLE_FILE_INFORMATION info;
    int there = standing(widename(f.target), f.ownname, info);
    if (there == 1 && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && !f.ownname) {
        if (!linkend(f.target))
            return false;
        there = standing(widename(f.target), false, info);
    }
    if (there != 1)
        return there == 0;
    return !(info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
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

// The temporary file, created and registered at once; false when it cannot be made.
bool maketemp(savefile& f) {
    for (int i = 0; i < 100; ++i) {
        std::string name = freshname(f.target);
        // An ending event between creating the file and registering it would leave it behind.
        holdending hold;
        // Shared for deleting: the ending events remove it while it is still open.
        HANDLE h =
            CreateFileW(widename(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS)
                continue;
            return false;
        }
        f.fd = HandleToLong(h);
        f.place = registertemp(name.c_str());
        f.temp = name;
        return true;
    }
    return false;
}

// Puts the temporary file in the target's place, with the attributes it is to keep: those of
// `f.from` when known (a copy), else those of the file it replaces.
bool putinplace(const savefile& f) {
    std::wstring temp = widename(f.temp), target = widename(f.target);
    DWORD attrs = f.from.known ? f.from.mode : 0;
    BY_HANDLE_FILE_INFORMATION info;
    if (!f.from.known && standing(target, f.ownname, info) == 1)
        attrs = info.dwFileAttributes & keptattrs;
    SetFileAttributesW(temp.c_str(), attrs ? attrs : FILE_ATTRIBUTE_NORMAL);
    return MoveFileExW(temp.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

bool replbegin(savefile& f) {
    return replaceable(f) && maketemp(f);
}

bool replwrite(savefile& f, std::string_view bytes) {
    if (f.asis)
        return writeall(f.fd, bytes);
    // The host's text file: every line feed as carriage return and line feed.
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (char c : bytes) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    return writeall(f.fd, text);
}

bool replput(savefile& f) {
    HANDLE h = LongToHandle(f.fd);
    bool ok = FlushFileBuffers(h) != 0;
    ok = CloseHandle(h) != 0 && ok;
    f.fd = -1;
    if (!ok || !putinplace(f))
        return false;
    forgettemp(f.place);
    f.place = -1;
    f.temp.clear();
    return true;
}

void repldrop(savefile& f) {
    if (f.fd != -1) {
        CloseHandle(LongToHandle(f.fd));
        f.fd = -1;
    }
    if (!f.temp.empty()) {
        DeleteFileW(widename(f.temp).c_str());
        f.temp.clear();
    }
    forgettemp(f.place);
    f.place = -1;
}

int replstat(const std::string& target, filekeep& keep) {
    BY_HANDLE_FILE_INFORMATION info;
    int there = standing(widename(target), false, info);
    if (there == 1)
        keep = filekeep{true, info.dwFileAttributes & keptattrs, 0, 0};
    return there;
}
