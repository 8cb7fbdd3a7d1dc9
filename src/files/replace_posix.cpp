// The POSIX side of a file's replacement: links, permissions, mkstemp, fsync and rename.

#include "files/replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "files/tempfile.h"

namespace {

std::string dirof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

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
    if (stat(f.target.c_str(), &st) == 0)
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

// A link is written through, as an ordinary open for writing would: the file it leads to is
// the one replaced, and the link stays. A dangling link leads to the file it names, which is
// then created (a relative name counts from the link's own directory).
std::string throughlinks(const std::string& target) {
    std::string at = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        char* real = realpath(at.c_str(), nullptr);
        if (real) {
            std::string r(real);
            std::free(real);
            return r;
        }
        std::string to(static_cast<std::size_t>(st.st_size) + 1, '\0');
        ssize_t n = readlink(at.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= to.size())
            return at; // changed under us: the checks of replbegin refuse it
        to.resize(static_cast<std::size_t>(n));
        at = to.front() == '/' ? to : dirof(at) + "/" + to;
    }
    return at; // a loop of links: stat fails with ELOOP and replbegin refuses it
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

bool replbegin(savefile& f) {
    f.target = throughlinks(f.target);
    struct stat st;
    if (stat(f.target.c_str(), &st) == 0) {
        // A rename would get past a read-only file; a directory, a device, a FIFO or a socket
        // is no file to replace, and renaming over it would take its place.
        if (!S_ISREG(st.st_mode) || faccessat(AT_FDCWD, f.target.c_str(), W_OK, AT_EACCESS) != 0 ||
            !mayrenameover(f.target, st))
            return false;
    } else if (errno != ENOENT) {
        return false; // there, but out of reach (a link loop, a directory we may not search)
    }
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
