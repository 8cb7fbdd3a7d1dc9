// Files replaced whole, through a temporary file in the target's directory.

#include "console/savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "console/mappedfile.h"
#include "console/terminal.h"

namespace {

std::string dirof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Gives the new file what `from` had: its permission bits and, where the user may set them, its
// owner and group.
bool modeof(int fd, const struct stat& from) {
    if (from.st_uid != geteuid() || from.st_gid != getegid()) {
        int ignored = fchown(fd, from.st_uid, from.st_gid); // not allowed for most users
        (void)ignored;
    }
    return fchmod(fd, from.st_mode & 07777) == 0;
}

// Gives the new file what the old one had, or `f.from` when set. A new file gets what fopen
// would give it, 0666 less the umask.
bool keepmode(const savefile& f) {
    struct stat st;
    if (f.from.st_mode != 0)
        return modeof(f.fd, f.from);
    if (stat(f.target.c_str(), &st) == 0)
        return modeof(f.fd, st);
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
            return at; // changed under us: the checks of savebegin refuse it
        to.resize(static_cast<std::size_t>(n));
        at = to.front() == '/' ? to : dirof(at) + "/" + to;
    }
    return at; // a loop of links: stat fails with ELOOP and savebegin refuses it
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

bool savebegin(savefile& f, const std::string& target) {
    f = savefile{};
    f.target = throughlinks(target);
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
        registertemp(name.c_str());
    }
    f.temp = name;
    return true;
}

namespace {

constexpr std::size_t batch = 64 * 1024;

// Passes `bytes` to the file whole; false (and `failed` set) when a write fails.
bool writeall(savefile& f, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(f.fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            f.failed = true;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Passes the pending bytes to the file.
bool flush(savefile& f) {
    bool ok = writeall(f, f.pending);
    f.pending.clear();
    return ok;
}

} // namespace

bool savewrite(savefile& f, std::string_view bytes) {
    if (f.fd < 0 || f.failed) {
        f.failed = true;
        return false;
    }
    if (f.pending.size() + bytes.size() < batch) {
        f.pending.append(bytes);
        return true;
    }
    // A batch is full: what is pending goes first, then these bytes, without copying a
    // large piece of them.
    if (bytes.size() >= batch)
        return flush(f) && writeall(f, bytes);
    f.pending.append(bytes);
    return flush(f);
}

bool savecommit(savefile& f) {
    if (f.fd < 0 || f.failed || !flush(f)) {
        savedrop(f);
        return false;
    }
    bool ok = fsync(f.fd) == 0 && keepmode(f);
    ok = close(f.fd) == 0 && ok;
    f.fd = -1;
    if (!ok || rename(f.temp.c_str(), f.target.c_str()) != 0) {
        f.failed = true;
        savedrop(f);
        return false;
    }
    forgettemp();
    f.temp.clear();
    syncdir(dirof(f.target));
    return true;
}

void savedrop(savefile& f) {
    f.pending.clear();
    if (f.fd >= 0) {
        close(f.fd);
        f.fd = -1;
    }
    if (!f.temp.empty()) {
        unlink(f.temp.c_str());
        f.temp.clear();
    }
    forgettemp();
}

bool savewhole(const std::string& target, std::string_view bytes) {
    savefile f;
    if (!savebegin(f, target))
        return false;
    if (!savewrite(f, bytes)) {
        savedrop(f);
        return false;
    }
    return savecommit(f);
}

bool savekeep(savefile& f, const std::string& copy) {
    // The new content is written out first: if that fails there is nothing to keep a copy
    // for, and savecommit refuses.
    if (f.fd < 0 || f.failed || !flush(f))
        return true;
    std::string old;
    struct stat st;
    if (stat(f.target.c_str(), &st) != 0)
        return errno == ENOENT; // gone meanwhile: nothing to keep
    if (!readwhole(f.target.c_str(), old))
        return false;
    if (old.empty())
        return true;
    // The copy's temporary file takes the registry's one place for a while; the ending signals
    // wait until the filling's own is registered again, so neither can be left behind.
    holdending hold;
    savefile k;
    bool ok = savebegin(k, copy);
    if (ok) {
        k.from = st;
        ok = savewrite(k, old) && savecommit(k);
        if (!ok)
            savedrop(k);
    }
    if (f.fd >= 0)
        registertemp(f.temp.c_str());
    return ok;
}
