// The Windows side's file names, for the files room's own Windows files only: the program's
// names (UTF-8; db.dat and the like are ASCII) as the wide names the system takes, and what
// stands under one.
#pragma once

#include <windows.h>

#include <string>

// The attributes a new file takes over from the one it replaces or copies; the rest (read-only
// among them) are the system's or refused.
constexpr DWORD passedattrs =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// `name` as a wide name, made absolute in the "\\?\" form when it would pass MAX_PATH (the
// manifest's longPathAware alone needs a registry setting besides); "" when it is no valid
// UTF-8.
std::wstring widename(const std::string& name);

// The wide name `w` as UTF-8.
std::string utf8name(const std::wstring& w);

// What stands under `name`, following a link unless `nofollow`: 1 a file on a disk, whose
// information is put in `info`; 0 nothing; -1 something else (a directory, a device, a pipe)
// or out of reach.
int standing(const std::wstring& name, bool nofollow, BY_HANDLE_FILE_INFORMATION& info);

// Whether the open `h` is a file on a disk (no directory, device or pipe), whose information is
// then put in `info`.
bool diskfile(HANDLE h, BY_HANDLE_FILE_INFORMATION& info);
