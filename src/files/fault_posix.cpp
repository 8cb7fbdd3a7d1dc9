// The POSIX side of a failure's kind: errno.
#include <cerrno>

#include "files/fault.h"

fault faultnow() {
    return errnofault(errno);
}
