// Why a file could not be replaced, by its kind, as the user is told it: the sides read the
// kind from the system's error (errno, GetLastError) right after a call failed.
#pragma once

#include <string_view>

enum class fault {
    none,
    held,     // another program holds the file (Windows: a sharing or lock violation)
    denied,   // access denied
    full,     // the disk (or the user's quota) is full
    toolong,  // the path is too long
    readonly, // the file, or the disk, is read-only
    other,    // anything else: told without a kind
};

// The kind of the failure of the file call that just failed on this thread.
fault faultnow();

// The Windows error codes that have a kind, as winerror.h numbers them.
namespace winerr {
inline constexpr unsigned long success = 0, access_denied = 5, write_protect = 19,
                               sharing_violation = 32, lock_violation = 33, handle_disk_full = 39,
                               disk_full = 112, filename_exced_range = 206, user_mapped_file = 1224,
                               disk_quota_exceeded = 1295, file_read_only = 6009;
}

// The kind of a POSIX errno value, and of a Windows error code (GetLastError's).
fault errnofault(int err);
fault winfault(unsigned long err);

// True for a kind that may pass by itself: an antivirus, an indexer or a cloud-sync program
// holds a new file for a moment, so a replacement tries again for a while.
bool passing(fault f);

// The Russian line that tells the kind, " причина: ...\n", in the storage code page; "" for
// none and other.
std::string_view faulttext(fault f);
