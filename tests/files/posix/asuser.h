// Steps run as an ordinary user, so that the refusals a user meets show also when the tests run
// as root.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/refused.h"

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
