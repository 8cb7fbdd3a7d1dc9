// The Windows side of the whole-file read: a buffer of VirtualAlloc's memory filled by ReadFile.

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

// Reads `h` to its end into `m`; the room grows if the file has grown since its size was taken.
bool readtoend(HANDLE h, readbuf& m) {
    for (;;) {
        if (m.size == m.room && !grow(m))
            return false;
        std::size_t left = m.room - m.size;
        DWORD n = static_cast<DWORD>(left < (DWORD(1) << 30) ? left : (DWORD(1) << 30));
        DWORD got = 0;
        if (!ReadFile(h, m.at + m.size, n, &got, nullptr))
            return false;
        if (got == 0)
            return true;
        m.size += got;
    }
}

} // namespace

readbuf::~readbuf() {
    if (at)
        VirtualFree(at, 0, MEM_RELEASE);
}

bool readfile(const char* name, readbuf& m) {
    HANDLE h = CreateFileW(widename(name).c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    LARGE_INTEGER size;
    bool ok = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
              !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && GetFileSizeEx(h, &size);
    if (ok) {
        // One byte more than the file holds lets the read that finds its end come at once.
        m.room = size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) + 1 : 65536;
        m.at = getroom(m.room);
        ok = m.at != nullptr;
        if (ok)
            ok = readtoend(h, m);
        else
            m.room = 0;
    }
    CloseHandle(h);
    return ok;
}

void dropbefore(readbuf& m, std::size_t upto) {
    static const std::size_t page = [] {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        return static_cast<std::size_t>(si.dwPageSize);
    }();
    upto = upto / page * page;
    if (upto > m.dropped) {
        VirtualFree(m.at + m.dropped, upto - m.dropped, MEM_DECOMMIT);
        m.dropped = upto;
    }
}
