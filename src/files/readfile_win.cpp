// The Windows side of the reads: ReadFile piece by piece, or whole into a buffer of
// VirtualAlloc's memory.

#include "files/readfile.h"

#include <windows.h>

#include <cstring>

#include "files/names_win.h"

namespace {

char* getroom(std::size_t n) {
    return static_cast<char*>(VirtualAlloc(nullptr, n, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
}

// Doubles the room of `m`: there is no growing a mapping in place here, so the bytes read so
// far move to a new one.
bool grow(readbuf& m) {
    if (m.room > SIZE_MAX / 2)
        return false;
    char* p = getroom(2 * m.room);
    if (!p)
        return false;
    std::memcpy(p, m.at, m.size);
    VirtualFree(m.at, 0, MEM_RELEASE);
    m.at = p;
    m.room *= 2;
    return true;
}

// Reads `f` to its end into `m`; the room grows if the file has grown since its size was taken.
bool readtoend(readsrc& f, readbuf& m) {
    for (;;) {
        if (m.size == m.room && !grow(m))
            return false;
        long long n = readpiece(f, m.at + m.size, m.room - m.size);
        if (n == 0)
            return true;
        if (n < 0)
            return false;
        m.size += static_cast<std::size_t>(n);
    }
}

} // namespace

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

readbuf::~readbuf() {
    if (at)
        VirtualFree(at, 0, MEM_RELEASE);
}

bool readfile(const char* name, readbuf& m) {
    readsrc f;
    LARGE_INTEGER size;
    if (!readopen(name, f) || !GetFileSizeEx(LongToHandle(f.fd), &size))
        return false;
    // One byte more than the file holds lets the read that finds its end come at once.
    m.room = size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) + 1 : 65536;
    m.at = getroom(m.room);
    if (!m.at) {
        m.room = 0;
        return false;
    }
    return readtoend(f, m);
}
