// Fault injection for tests, loaded with LD_PRELOAD: fails the Nth call of one libc function on
// a chosen file with a chosen errno, or the Nth allocation, and can log every call it watches.
//
//   FAULT_CALL   the call to watch: open (also open64, openat), mkstemp, read, write, fsync,
//                fchmod, close, rename, unlink; or new, the C++ allocation (operator new),
//                whose chosen call throws std::bad_alloc
//   FAULT_PATH   only calls on a path holding this text count (for a descriptor, the path it
//                was opened on); unset, every call counts
//   FAULT_NTH    the watched call to fail, counting from 1; 0 or unset fails none
//   FAULT_ERRNO  the errno it fails with: a number or a name such as EIO (default EIO)
//   FAULT_LOG    a file to which the name of every watched call is appended, one a line, so
//                that a sweep knows how many there are
//   FAULT_FLUSH  set: the chosen read does not fail but first drops the terminal's queued
//                input (tcflush), as a Ctrl+Z does between a readiness check and the read
//   FAULT_HOLD   a file: the chosen call does not fail but is held, so that a test can act
//                meanwhile; the library creates the file, waits until the test removes it,
//                and then lets the call go on
//   FAULT_ARMED  a file: watched calls count only from the first one that finds it there, so
//                that a test, creating it, chooses the moment from which the Nth is counted
//   FAULT_SIZE   for new: only allocations of at least this many bytes count
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

struct errname {
    const char* name;
    int value;
};
constexpr errname errnames[] = {
    {"EIO", EIO},       {"ENOSPC", ENOSPC},
    {"EACCES", EACCES}, {"EPERM", EPERM},
    {"EFBIG", EFBIG},   {"EROFS", EROFS},
    {"EDQUOT", EDQUOT}, {"ENOENT", ENOENT},
    {"EINTR", EINTR},   {"EBADF", EBADF},
    {"EISDIR", EISDIR}, {"ENOMEM", ENOMEM},
    {"EPIPE", EPIPE},   {"ENAMETOOLONG", ENAMETOOLONG},
};

int parseerrno(const char* s) {
    if (!s || !*s)
        return EIO;
    for (const errname& e : errnames)
        if (std::strcmp(s, e.name) == 0)
            return e.value;
    int n = std::atoi(s);
    return n > 0 ? n : EIO;
}

// Set while the library itself works, so its own calls are never watched.
thread_local bool busy = false;
long seen = 0;      // watched calls so far
bool armed = false; // FAULT_ARMED was found, or is not set

template <class F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// The path a descriptor was opened on, or "" when it cannot be told.
void fdpath(int fd, char* out, std::size_t size) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, out, size - 1);
    out[n > 0 ? n : 0] = 0;
}

void logcall(const char* call) {
    const char* log = std::getenv("FAULT_LOG");
    if (!log)
        return;
    static auto realopen = next<int (*)(const char*, int, ...)>("open");
    static auto realwrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    static auto realclose = next<int (*)(int)>("close");
    int fd = realopen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    char line[32];
    int n = std::snprintf(line, sizeof line, "%s\n", call);
    ssize_t ignored = realwrite(fd, line, static_cast<size_t>(n));
    (void)ignored;
    realclose(fd);
}

// With FAULT_HOLD: holds the chosen call until the file it names, created here, is removed.
void hold(const char* file) {
    static auto realopen = next<int (*)(const char*, int, ...)>("open");
    static auto realclose = next<int (*)(int)>("close");
    int fd = realopen(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    realclose(fd);
    while (access(file, F_OK) == 0)
        usleep(10000);
}

// True when this call of `call` on `path` (or `fd`) is the one to fail; errno is then set.
bool fails(const char* call, const char* path, int fd = -1) {
    if (busy)
        return false;
    const char* want = std::getenv("FAULT_CALL");
    if (!want || std::strcmp(want, call) != 0)
        return false;
    busy = true;
    if (!armed) {
        const char* arm = std::getenv("FAULT_ARMED");
        armed = !arm || access(arm, F_OK) == 0;
        if (!armed) {
            busy = false;
            return false;
        }
    }
    bool hit = false;
    const char* only = std::getenv("FAULT_PATH");
    char buf[PATH_MAX];
    if (!path && fd >= 0) {
        fdpath(fd, buf, sizeof buf);
        path = buf;
    }
    if (!only || (path && std::strstr(path, only))) {
        logcall(call);
        const char* nth = std::getenv("FAULT_NTH");
        hit = nth && ++seen == std::atol(nth);
    }
    int err = parseerrno(std::getenv("FAULT_ERRNO"));
    if (hit && std::getenv("FAULT_HOLD")) {
        hold(std::getenv("FAULT_HOLD"));
        hit = false;
    }
    busy = false;
    if (hit)
        errno = err;
    return hit;
}

mode_t modearg(int flags, va_list ap) {
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modearg(flags, ap);
    va_end(ap);
    if (fails("open", path))
        return -1;
    static auto real = next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modearg(flags, ap);
    va_end(ap);
    if (fails("open", path))
        return -1;
    static auto real = next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
    va_list ap;
    va_start(ap, flags);
    mode_t mode = modearg(flags, ap);
    va_end(ap);
    if (fails("open", path))
        return -1;
    static auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dir, path, flags, mode);
}

int mkstemp(char* tmpl) {
    if (fails("mkstemp", tmpl))
        return -1;
    static auto real = next<int (*)(char*)>("mkstemp");
    return real(tmpl);
}

int mkstemp64(char* tmpl) {
    if (fails("mkstemp", tmpl))
        return -1;
    static auto real = next<int (*)(char*)>("mkstemp64");
    return real(tmpl);
}

ssize_t read(int fd, void* buf, size_t n) {
    if (fails("read", nullptr, fd)) {
        if (!std::getenv("FAULT_FLUSH"))
            return -1;
        tcflush(fd, TCIFLUSH);
    }
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    return real(fd, buf, n);
}

ssize_t write(int fd, const void* buf, size_t n) {
    if (fails("write", nullptr, fd))
        return -1;
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buf, n);
}

int fsync(int fd) {
    if (fails("fsync", nullptr, fd))
        return -1;
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

int fchmod(int fd, mode_t mode) {
    if (fails("fchmod", nullptr, fd))
        return -1;
    static auto real = next<int (*)(int, mode_t)>("fchmod");
    return real(fd, mode);
}

int close(int fd) {
    static auto real = next<int (*)(int)>("close");
    if (fails("close", nullptr, fd)) {
        // A failed close still frees the descriptor, as on Linux.
        int err = errno;
        real(fd);
        errno = err;
        return -1;
    }
    return real(fd);
}

int rename(const char* from, const char* to) {
    // Watched when either name matches.
    const char* only = std::getenv("FAULT_PATH");
    const char* path = !only || std::strstr(from, only) ? from : to;
    if (fails("rename", path))
        return -1;
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

int unlink(const char* path) {
    if (fails("unlink", path))
        return -1;
    static auto real = next<int (*)(const char*)>("unlink");
    return real(path);
}

} // extern "C"

// The allocation every new expression and standard container of the program makes.
void* operator new(std::size_t n) {
    static const char* least = std::getenv("FAULT_SIZE");
    if ((!least || n >= static_cast<std::size_t>(std::atol(least))) && fails("new", nullptr))
        throw std::bad_alloc();
    static auto real = next<void* (*)(std::size_t)>("_Znwm");
    return real(n);
}
