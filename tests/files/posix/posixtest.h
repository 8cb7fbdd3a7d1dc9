// The POSIX files tests' own helpers: steps run as an ordinary user, so that the refusals a user
// meets show also when the tests run as root, and a scratch directory whose files have modes.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "common/refused.h"
#include "common/scratch.h"

// A scratch directory whose files are put with permission bits of their own.
class modetest : public scratchtest {
  protected:
    void put(const std::string& name, const std::string& bytes, mode_t mode) const {
        std::ofstream(at(name), std::ios::binary) << bytes;
        ASSERT_EQ(chmod(at(name).c_str(), mode), 0);
    }
    mode_t modeof(const std::string& name) const {
        struct stat st;
        return stat(at(name).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

// Runs `step` as an ordinary user: the calling user, or "nobody" when the tests have root's
// privilege (root may write any file, so the refusals would not show) or run under fakeroot;
// skipped where nobody cannot be become. Returns what `step` returned.
template <class F> inline bool asuser(F step) {
    if (ordinary())
        return step();
    needuser(65534);
    pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(step() ? 1 : 0);
    }
    int st = 0;
    waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) < 2) << "could not become nobody";
    return WIFEXITED(st) && WEXITSTATUS(st) == 1;
}
