// The POSIX side of a file's replacement: links, permissions, mkstemp, fsync and rename.

#include "files/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/links_posix.h"
#include "files/tempfile.h"
#include "files/writeall.h"

namespace {

// Gives the new file the permission bits `mode` and, where the user may set them, the owner
// and group.
bool modeof(int fd, mode_t mode, uid_t uid, gid_t gid) {
    if (uid != geteuid() || gid != getegid()) {
        int ignored = fchown(fd, uid, gid); // not allowed for most users
        (void)ignored;
    }
    return fchmod(fd, mode & 07777) == 0;
}

// Gives the new file what the old one had, or `f.from` when known. A new file gets what fopen
// would give it, 0666 less the umask.
bool keepmode(const savefile& f) {
    struct stat st;
    if (f.from.known)
        return modeof(f.fd, f.from.mode, f.from.uid, f.from.gid);
    // A link in the place of the program's own file has no bits of its own to keep.
    if ((f.ownname ? lstat : stat)(f.target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return modeof(f.fd, st.st_mode, st.st_uid, st.st_gid);
    mode_t mask = umask(0);
    umask(mask);
    return fchmod(f.fd, 0666 & ~mask) == 0;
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

// Whether what stands at `f.target` may be replaced. A link is written through, as an ordinary
// open for writing would, where the kernel would follow it; a dangling one leads to the file it
// names, which is then created. The program's own file (`ownname`) is never written through: a
// link in its place is replaced as a name.
bool replaceable(savefile& f) {
    if (!f.ownname && !linkend(f.target))
        return false;
    struct stat st;
    if (lstat(f.target.c_str(), &st) != 0)
        return errno == ENOENT; // else there, but out of reach (a directory we may not search)
    if (S_ISLNK(st.st_mode))
        return f.ownname && mayrenameover(f.target, st);
    // A rename would get past a read-only file; a directory, a device, a FIFO or a socket is
    // no file to replace, and renaming over it would take its place.
    return S_ISREG(st.st_mode) && faccessat(AT_FDCWD, f.target.c_str(), W_OK, AT_EACCESS) == 0 &&
           mayrenameover(f.target, st);
}

} // namespace

bool replbegin(savefile& f) {
    if (!replaceable(f))
        return false;
    std::string name = f.target + ".tmpXXXXXX";
    {
        // An ending signal between creating the file and registering it would leave it behind.
        holdending hold;
        f.fd = mkstemp(name.data());
        if (f.fd < 0)
            return false;
        f.place = registertemp(name.c_str());
    }
    f.temp = name;
    return true;
}

bool replwrite(savefile& f, std::string_view bytes) {
    return writeall(f.fd, bytes); // a POSIX text file is its bytes
}

bool replput(savefile& f) {
    bool ok = fsync(f.fd) == 0 && keepmode(f);
    ok = close(f.fd) == 0 && ok;
    f.fd = -1;
    if (!ok || rename(f.temp.c_str(), f.target.c_str()) != 0)
        return false;
    forgettemp(f.place);
    f.place = -1;
    f.temp.clear();
    syncdir(dirof(f.target));
    return true;
}

void repldrop(savefile& f) {
    if (f.fd >= 0) {
        close(f.fd);
        f.fd = -1;
    }
    if (!f.temp.empty()) {
        unlink(f.temp.c_str());
        f.temp.clear();
    }
    forgettemp(f.place);
    f.place = -1;
}

int replstat(const std::string& target, filekeep& keep) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0)
        return errno == ENOENT ? 0 : -1;
    keep = filekeep{true, st.st_mode & 07777, st.st_uid, st.st_gid};
    return 1;
}
