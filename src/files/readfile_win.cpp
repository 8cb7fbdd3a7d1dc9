// The Windows side of the reads: ReadFile piece by piece, or whole into a buffer of
// VirtualAlloc's memory.

#include "files/readfile.h"

#include <windows.h>

#include <cstring>

#include "files/names_win.h"

readsrc::~readsrc() {
    if (fd != -1)
        CloseHandle(LongToHandle(fd));
}

bool readopen(const char* name, readsrc& f) {
    HANDLE h = CreateFileW(widename(name).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    f.fd = HandleToLong(h);
    // Only a file on a disk: a device or a pipe would hang the read or never end it.
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

long long readpiece(readsrc& f, char* at, std::size_t room) {
    constexpr std::size_t most = std::size_t(1) << 30; // one ReadFile takes a DWORD's worth
    DWORD got = 0;
    if (!ReadFile(LongToHandle(f.fd), at, static_cast<DWORD>(room < most ? room : most), &got,
                  nullptr))
        return -1;
    return got;
}

bool readseek(readsrc& f, long long at) {
    LARGE_INTEGER to;
    to.QuadPart = at;
    return SetFilePointerEx(LongToHandle(f.fd), to, nullptr, FILE_BEGIN) != 0;
}

long long readsize(readsrc& f) {
    LARGE_INTEGER size;
    return GetFileSizeEx(LongToHandle(f.fd), &size) ? size.QuadPart : -1;
}

// There is no growing memory in place here: the bytes read so far move to the new room.
bool readroom(readbuf& m, std::size_t room) {
    auto* p =
        static_cast<char*>(VirtualAlloc(nullptr, room, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!p)
        return false;
    if (m.at) {
        std::memcpy(p, m.at, m.size);
        VirtualFree(m.at, 0, MEM_RELEASE);
    }
    m.at = p;
    m.room = room;
    return true;
}

readbuf::~readbuf() {
    if (at)
        VirtualFree(at, 0, MEM_RELEASE);
}
