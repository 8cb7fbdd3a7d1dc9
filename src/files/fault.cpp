// The kinds of a file's failure: the system's error codes sorted into them, and their texts.
//
// The Windows codes are the numbers winerror.h gives them, so that both sides' sorting is
// tested on Linux; fault_win.cpp checks them against the header.
#include "files/fault.h"

#include <cerrno>

#include "text/codepage.h"

fault errnofault(int err) {
    switch (err) {
    case 0:
        return fault::none;
    case EBUSY:
    case ETXTBSY:
        return fault::held;
    case EACCES:
    case EPERM:
        return fault::denied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return fault::full;
    case ENAMETOOLONG:
        return fault::toolong;
    case EROFS:
        return fault::readonly;
    default:
        return fault::other;
    }
}

fault winfault(unsigned long err) {
    switch (err) {
    case winerr::success:
        return fault::none;
    case winerr::sharing_violation:
    case winerr::lock_violation:
    case winerr::user_mapped_file:
        return fault::held;
    case winerr::access_denied:
        return fault::denied;
    case winerr::disk_full:
    case winerr::handle_disk_full:
    case winerr::disk_quota_exceeded:
        return fault::full;
    case winerr::filename_exced_range:
        return fault::toolong;
    case winerr::write_protect:
    case winerr::file_read_only:
        return fault::readonly;
    default:
        return fault::other;
    }
}

bool passing(fault f) {
    return f == fault::held || f == fault::denied;
}

std::string_view faulttext(fault f) {
    switch (f) {
    case fault::held:
        return " причина: файл занят другой программой\n"_w;
    case fault::denied:
        return " причина: нет доступа\n"_w;
    case fault::full:
        return " причина: диск заполнен\n"_w;
    case fault::toolong:
        return " причина: слишком длинный путь\n"_w;
    case fault::readonly:
        return " причина: файл или диск только для чтения\n"_w;
    case fault::none:
    case fault::other:
        break;
    }
    return "";
}
