// The Windows side's file names: UTF-8 and wide names, and what stands under a name.

#include "files/names_win.h"

#include "files/winpath.h"

namespace {

// `name` (UTF-8) in UTF-16, as it is; "" when it is no valid UTF-8.
std::wstring widened(const std::string& name) {
    if (name.empty())
        return {};
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                static_cast<int>(name.size()), nullptr, 0);
    if (n <= 0)
        return {};
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                        w.data(), n);
    return w;
}

} // namespace

std::wstring widename(const std::string& name) {
    std::wstring w = widened(name);
    if (w.empty() || w.starts_with(L"\\\\?\\"))
        return w;
    // A name in a folder near MAX_PATH deep (db.dat's temporary file, say) reaches the system
    // as its absolute "\\?\" form, which MAX_PATH does not bound; a short one stays as it is.
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0 || n < max_path)
        return w;
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return w;
    full.resize(n);
    return widened(longpath(utf8name(full)));
}

std::string utf8name(const std::wstring& w) {
    if (w.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    if (n <= 0)
        return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

int standing(const std::wstring& name, bool nofollow, BY_HANDLE_FILE_INFORMATION& info) {
    // No access asked: only the name's information, which even a file locked or opened
    // without sharing gives. Backup semantics let a directory open, to be told as one.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (nofollow ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE h = CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD err = GetLastError();
        return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND ? 0 : -1;
    }
    bool file = diskfile(h, info);
    CloseHandle(h);
    return file ? 1 : -1;
}

bool diskfile(HANDLE h, BY_HANDLE_FILE_INFORMATION& info) {
    // A device or a pipe would hang a read or never end it; a directory cannot be read.
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}
