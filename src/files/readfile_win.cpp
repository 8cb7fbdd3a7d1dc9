// The Windows side of the reads: CreateFileW and ReadFile.

#include "files/readfile.h"

#include <windows.h>

#include "files/names_win.h"

readsrc::~readsrc() {
    readclose(*this);
}

void readclose(readsrc& f) {
    if (f.handle != -1)
        CloseHandle(LongToHandle(f.handle));
    // A second close then does nothing: backupmake closes its source early, and the destructor
    // runs this again.
    f.handle = -1;
}

bool readopen(const char* name, readsrc& f) {
    HANDLE h = CreateFileW(widename(name).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    // Stored before the check, so that a directory or device refused below is still closed by
    // readclose or the destructor.
    f.handle = HandleToLong(h);
    BY_HANDLE_FILE_INFORMATION info;
    return diskfile(h, info);
}

long long readpiece(readsrc& f, char* at, std::size_t room) {
    constexpr std::size_t most = std::size_t(1) << 30; // one ReadFile takes a DWORD's worth
    DWORD got = 0;
    // Capped before the cast: a room of exactly 4 GiB would otherwise become 0, and the empty read
    // would pass for the file's end.
    if (!ReadFile(LongToHandle(f.handle), at, static_cast<DWORD>(room < most ? room : most), &got,
                  nullptr))
        return -1;
    return got;
}

bool readseek(readsrc& f, long long at) {
    LARGE_INTEGER to;
    to.QuadPart = at;
    return SetFilePointerEx(LongToHandle(f.handle), to, nullptr, FILE_BEGIN) != 0;
}

bool readperms(readsrc& f, fileperms& perms) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(LongToHandle(f.handle), &info))
        return false;
    // The mask drops read-only, which replaceable would refuse when the backup copy is next
    // replaced.
    perms = fileperms{true, info.dwFileAttributes & passedattrs, 0, 0};
    return true;
}
