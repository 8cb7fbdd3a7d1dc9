// The POSIX side of the presence probe and of the empty file's creation.

#include "files/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/links_posix.h"

bool present(const char* name) {
    struct stat st;
    return stat(name, &st) == 0 || errno != ENOENT;
}

bool foreignlink(const char* name) {
    std::string at = name;
    bool refused = false;
    return !linkend(at, &refused) && refused;
}

bool makeempty(const char* name) {
    // A dangling link is created through, but only where it may be followed; O_EXCL then
    // refuses whatever appeared at the end of the chain since the walk, a link among them.
    std::string at = name;
    if (!linkend(at))
        return false;
    int fd = open(at.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    return close(fd) == 0;
}
