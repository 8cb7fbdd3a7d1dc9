// The POSIX side of the reads: open, fstat and read(2).

#include "files/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "files/links_posix.h"

readsrc::~readsrc() {
    readclose(*this);
}

void readclose(readsrc& f) {
    if (f.handle >= 0)
        close(f.handle);
    f.handle = -1;
}

bool readopen(const char* name, readsrc& f) {
    // The chain of links is walked by the rule, and its end opened without following a link
    // put there since. O_NONBLOCK: a FIFO put in the file's place since the probe must not hang
    // the open. Only a regular file counts: a directory cannot be read, and a FIFO or a device
    // would hang or never end the read that follows.
    std::string at = name;
    if (!linkend(at))
        return false;
    f.handle = open(at.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (f.handle < 0)
        return false;
    struct stat st;
    return fstat(f.handle, &st) == 0 && S_ISREG(st.st_mode);
}

long long readpiece(readsrc& f, char* at, std::size_t room) {
    for (;;) {
        ssize_t n = read(f.handle, at, room);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool readseek(readsrc& f, long long at) {
    return lseek(f.handle, static_cast<off_t>(at), SEEK_SET) == static_cast<off_t>(at);
}

bool readperms(readsrc& f, fileperms& perms) {
    struct stat st;
    if (fstat(f.handle, &st) != 0)
        return false;
    perms = fileperms{true, st.st_mode & 0777, st.st_uid, st.st_gid};
    return true;
}
