// The Windows side of the presence probe and of the empty file's creation.
//
// Links: the system follows a symbolic link by itself on every open, and making one takes a
// privilege (an administrator, or developer mode), while Windows has no shared sticky folder:
// a folder others may write to is guarded by its access list. So no other user can plant a
// link where the program writes, and this side walks no chain of links; a dangling link in
// db.dat's place counts as a name that is taken, and is not created through.

#include "files/find.h"

#include <windows.h>

#include "files/names_win.h"

bool present(const char* name) {
    BY_HANDLE_FILE_INFORMATION info;
    return standing(widename(name), false, info) != 0;
}

bool foreignlink(const char*) {
    return false; // no shared sticky folder here: see above
}

bool makeempty(const char* name) {
    // CREATE_NEW never touches what is there, a link among it.
    HANDLE h = CreateFileW(widename(name).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    return CloseHandle(h) != 0;
}
