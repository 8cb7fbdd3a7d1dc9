// The filling's lock on POSIX: a reader's lock stops no filling or is told as another program's,
// and a lock of another user's copy is told as that user's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "common/refused.h"
#include "common/scratch.h"
#include "files/lock.h"

namespace {

class Posixlock : public scratchtest {};

TEST_F(Posixlock, AReadersLockIsNoFillingsLock) {
    put("db.dat", "old\n");
    int fd = open(at("db.dat").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        // As `flock -x db.dat` holds it: no filling is stopped.
        ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        filelock l;
        EXPECT_EQ(lockfile(l, at("db.dat").c_str()), lockstate::held);
    }
    {
        // A read lock of the whole file keeps every write lock off: told as what it is.
        struct flock whole {};
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &whole), 0);
        filelock l;
        EXPECT_EQ(lockfile(l, at("db.dat").c_str()), lockstate::otherprogram);
    }
    close(fd);
    // A user who may not write db.dat takes no lock at all.
    ASSERT_EQ(chmod(at("db.dat").c_str(), 0444), 0);
    if (ordinary()) {
        filelock l;
        EXPECT_EQ(lockfile(l, at("db.dat").c_str()), lockstate::unsupported);
    }
}

TEST_F(Posixlock, ALockOfAnotherUsersCopyIsToldAsTheirs) {
    if (!asroot())
        GTEST_SKIP() << "a copy of another user needs root's privilege to start it";
    needuser(65534);
    put("db.dat", "old\n");
    ASSERT_EQ(chmod(at("db.dat").c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = fork();
    if (pid == 0) {
        filelock l;
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 &&
                  lockfile(l, at("db.dat").c_str()) == lockstate::held;
        char c = ok ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    {
        filelock l;
        EXPECT_EQ(lockfile(l, at("db.dat").c_str()), lockstate::otheruser);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    filelock l;
    EXPECT_EQ(lockfile(l, at("db.dat").c_str()), lockstate::held);
}

} // namespace
