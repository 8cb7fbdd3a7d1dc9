// The Windows side of a failure's kind: GetLastError.
#include <windows.h>

#include "files/fault.h"

// Turns the thread's last Windows error into a fault through winfault, whose hand-written numbers
// are compared with the system header's here, so a mismatch stops the build.
static_assert(winerr::access_denied == ERROR_ACCESS_DENIED &&
              winerr::write_protect == ERROR_WRITE_PROTECT &&
              winerr::sharing_violation == ERROR_SHARING_VIOLATION &&
              winerr::lock_violation == ERROR_LOCK_VIOLATION &&
              winerr::handle_disk_full == ERROR_HANDLE_DISK_FULL &&
              winerr::disk_full == ERROR_DISK_FULL &&
              winerr::filename_exced_range == ERROR_FILENAME_EXCED_RANGE &&
              winerr::user_mapped_file == ERROR_USER_MAPPED_FILE &&
              winerr::file_read_only == ERROR_FILE_READ_ONLY); // MinGW lacks the quota's name

// Call before any cleanup, since a CloseHandle in between may overwrite the code; 33 gives held,
// an unlisted 2 gives other.
fault faultnow() {
    return winfault(GetLastError());
}
