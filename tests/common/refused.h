// What the system may refuse a test (a privilege: changing an owner, becoming another user,
// making a device node; or a pseudo-terminal): the test tries it and, refused, is skipped with
// the reason, whatever its user id says.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>

#include "common/files.h"

// Ends the running test as skipped, saying `why`, from any depth of its calls (GTEST_SKIP
// returns only from the function it stands in). Google Test takes the exception for a result
// already reported.
[[noreturn]] inline void skiptest(const std::string& why) {
    [&] { GTEST_SKIP() << why; }();
    throw testing::AssertionException(
        testing::TestPartResult(testing::TestPartResult::kSkip, __FILE__, __LINE__, why.c_str()));
}

// The effective user id as the kernel has it: fakeroot's library makes geteuid() say 0 to a
// user who has none of root's privilege.
inline unsigned myuid() {
    return static_cast<unsigned>(syscall(SYS_geteuid));
}
inline bool asroot() {
    return myuid() == 0;
}
// Whether fakeroot's library stands between: it says root to a user without root's privilege,
// and keeps the owner's access to every file the tests make, so their modes refuse nothing.
inline bool faked() {
    return geteuid() != myuid();
}
// Whether the tests run as an ordinary user, for whom the modes of the files they make hold.
inline bool ordinary() {
    return !asroot() && !faked();
}

// Whether `err` is the system refusing a privilege: EPERM, or EINVAL for a user that a user
// namespace (unshare -r, a rootless container) does not map.
inline bool refusal(int err) {
    return err == EPERM || err == EINVAL;
}

// Checks a privileged step that returned `ok`, with errno set where it did not: refused, the
// test is skipped, naming `what`; any other failure is the test's own error.
inline void privileged(bool ok, const std::string& what) {
    if (ok)
        return;
    int err = errno;
    if (refusal(err))
        skiptest(what + " is refused here: " + std::strerror(err));
    throw std::runtime_error(what + ": " + std::strerror(err));
}

// The group of user `uid`: its own from the password file, else the same number.
inline unsigned groupof(unsigned uid) {
    const passwd* pw = getpwuid(uid);
    return pw ? pw->pw_gid : uid;
}

// Makes sure that a process of ours can become user `uid` for real (a faked setuid, as under
// fakeroot, leaves the kernel's uid as it was) and then reach the run's folder; else the test
// is skipped with the reason. Tried once for each user.
inline void needuser(unsigned uid) {
    if (faked())
        skiptest("under fakeroot no other user can be become, and file modes refuse nothing");
    if (uid == myuid())
        return;
    static std::map<unsigned, int> tried; // 0, or the errno of what failed
    auto it = tried.find(uid);
    if (it == tried.end()) {
        const std::string& folder = runfolder(); // made by us, before the fork
        pid_t pid = fork();
        if (pid == 0) {
            gid_t gid = groupof(uid);
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(errno);
            if (myuid() != uid)
                _exit(EPERM); // only pretended
            _exit(access(folder.c_str(), X_OK) == 0 ? 0 : 200);
        }
        int ws = 0;
        if (pid < 0 || waitpid(pid, &ws, 0) != pid || !WIFEXITED(ws))
            throw std::runtime_error("the probe for another user failed");
        it = tried.emplace(uid, WEXITSTATUS(ws)).first;
    }
    std::string who = "becoming user " + std::to_string(uid);
    if (it->second == 200)
        skiptest("user " + std::to_string(uid) + " cannot reach " + runfolder() +
                 " (TMPDIR) to run the program there");
    errno = it->second;
    privileged(it->second == 0, who);
}

// Makes a character device node at `path` with the number of /dev/null (never the real one).
// False with errno set where it cannot, EPERM where the node is not one: fakeroot's library
// pretends to make it, leaving a plain file (a raw statx sees past that library).
inline bool makedevice(const std::string& path) {
    if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return false;
    struct statx st {};
    if (syscall(SYS_statx, AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &st) == 0 &&
        S_ISCHR(st.stx_mode))
        return true;
    unlink(path.c_str());
    errno = EPERM;
    return false;
}
