// A file's failure told by its kind: errno and Windows' error codes sorted alike.
#include <gtest/gtest.h>

#include <cerrno>

#include "common/text.h"
#include "files/fault.h"

namespace {

TEST(Fault, ErrnoAndWindowsCodesSortedAlike) {
    struct {
        int err;
        unsigned long winerr;
        fault f;
    } cases[] = {
        {0, winerr::success, fault::none},
        {EBUSY, winerr::sharing_violation, fault::held},
        {ETXTBSY, winerr::lock_violation, fault::held},
        {EBUSY, winerr::user_mapped_file, fault::held},
        {EACCES, winerr::access_denied, fault::denied},
        {EPERM, winerr::access_denied, fault::denied},
        {ENOSPC, winerr::disk_full, fault::full},
        {ENOSPC, winerr::handle_disk_full, fault::full},
        {ENOSPC, winerr::disk_quota_exceeded, fault::full},
        {ENAMETOOLONG, winerr::filename_exced_range, fault::toolong},
        {EROFS, winerr::write_protect, fault::readonly},
        {EROFS, winerr::file_read_only, fault::readonly},
        {EIO, 1117 /* ERROR_IO_DEVICE */, fault::other},
        {ENOENT, 2 /* ERROR_FILE_NOT_FOUND */, fault::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errnofault(c.err), c.f) << c.err;
        EXPECT_EQ(winfault(c.winerr), c.f) << c.winerr;
    }
}

// Only a file held by another program, or refused for a moment, is worth trying again; every
// kind but none and other has its line.
TEST(Fault, WhatPassesAndWhatIsTold) {
    struct {
        fault f;
        bool passes;
        const char* told;
    } cases[] = {
        {fault::none, false, ""},
        {fault::held, true, " причина: файл занят другой программой\n"},
        {fault::denied, true, " причина: нет доступа\n"},
        {fault::full, false, " причина: диск заполнен\n"},
        {fault::toolong, false, " причина: слишком длинный путь\n"},
        {fault::readonly, false, " причина: файл или диск только для чтения\n"},
        {fault::other, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(passing(c.f), c.passes) << c.told;
        EXPECT_EQ(faulttext(c.f), storage(c.told));
    }
}

} // namespace
