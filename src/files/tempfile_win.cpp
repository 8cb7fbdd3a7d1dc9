// The Windows side of the temporary files' removal. The name is made wide on the stack: the
// ending events' handler allocates nothing.

#include "files/tempfile.h"

#include <windows.h>

bool removenow(const char* path) {
    wchar_t wide[4096];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, 4096) <= 0)
        return false;
    // A file still open goes once its handle is closed, at the latest as the process ends:
    // every temporary file is opened to be deleted while open.
    return DeleteFileW(wide) != 0;
}
