// The POSIX side of a file's replacement: links, permissions, mkstemp, fsync and rename.

#include "files/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "files/links_posix.h"

const bool crlftext = false; // a POSIX text file is its bytes
const int holdretryms = 0;   // no other program's open file refuses a rename

void pausems(int ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

fault heldnow(const std::string&) {
    return fault::none;
}

namespace {

// Gives the new file the permission bits `mode` and, where the user may set them, the owner
// and group.
bool modeof(int fd, mode_t mode, uid_t uid, gid_t gid) {
    if (uid != geteuid() || gid != getegid()) {
        int ignored = fchown(fd, uid, gid); // not allowed for most users
        (void)ignored;
    }
    return fchmod(fd, mode & 0777) == 0;
}

// Makes the rename itself durable.
void syncdir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    fsync(fd);
    close(fd);
}

// In a sticky directory (such as /tmp) only the owner of a file, or of the directory, may
// rename over it; finding that out at the end would lose everything written.
bool mayrenameover(const std::string& target, const struct stat& st) {
    struct stat dir;
    if (stat(dirof(target).c_str(), &dir) != 0)
        return false;
    uid_t me = geteuid();
    return !(dir.st_mode & S_ISVTX) || me == 0 || st.st_uid == me || dir.st_uid == me;
}

} // namespace

// A dangling link leads to the file it names, which is then created.
bool replaceable(std::string& target, bool ownname, fileperms& found) {
    if (!ownname && !linkend(target))
        return false;
    struct stat st;
    if (lstat(target.c_str(), &st) != 0)
        return errno == ENOENT; // else there, but out of reach (a directory we may not search)
    if (S_ISLNK(st.st_mode))
        return ownname && mayrenameover(target, st); // a link has no bits of its own to pass on
    // What is told is what the descriptor holds: a link put in the file's place since is
    // refused (O_NOFOLLOW), and lends the new file nothing. O_PATH needs no access to the file.
    int fd = open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fstat(fd, &st) == 0;
    close(fd);
    // A rename would get past a read-only file; a directory, a device, a FIFO or a socket is
    // no file to replace, and renaming over it would take its place.
    if (!ok || !S_ISREG(st.st_mode) || faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 ||
        !mayrenameover(target, st))
        return false;
    found = fileperms{true, st.st_mode & 0777, st.st_uid, st.st_gid};
    return true;
}

bool roomfor(const std::string& name) {
    struct stat st;
    return lstat(name.c_str(), &st) == 0 ||
           faccessat(AT_FDCWD, dirof(name).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

int tempbeside(const std::string& target, std::string& temp) {
    temp = target + ".tmpXXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        temp.clear();
    return fd;
}

// A new file gets what fopen would give it, 0666 less the umask.
bool tempclose(int handle, const std::string&, const fileperms& perms) {
    bool ok = fsync(handle) == 0;
    if (ok && perms.known) {
        ok = modeof(handle, perms.mode, perms.uid, perms.gid);
    } else if (ok) {
        mode_t mask = umask(0);
        umask(mask);
        ok = fchmod(handle, 0666 & ~mask) == 0;
    }
    return close(handle) == 0 && ok;
}

bool tempinplace(const std::string& temp, const std::string& target) {
    if (rename(temp.c_str(), target.c_str()) != 0)
        return false;
    syncdir(dirof(target));
    return true;
}

bool tempkeepas(const std::string& temp, const std::string& name) {
    // A second name, then the first one gone: link() never replaces what stands there, and
    // never follows a link found there.
    if (link(temp.c_str(), name.c_str()) != 0)
        return false;
    unlink(temp.c_str());
    syncdir(dirof(name));
    return true;
}

void tempabandon(int handle) {
    close(handle);
}
