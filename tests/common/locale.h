// Russian locales for tests: built with localedef into a directory of the test's own, since
// the machine may have none.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

// Makes sure ru_RU.<charmap> ("UTF-8", "CP1251", "IBM866", "KOI8-R") is built in `dir`, for a
// program run with LOCPATH=`dir`; returns the locale's name, or "" when localedef failed.
inline std::string rulocale(const std::string& dir, const std::string& charmap) {
    std::string name = "ru_RU." + charmap;
    std::string path = dir + "/" + name;
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Built aside and renamed into place, so a test running at the same time never sees a
    // half-written locale.
    std::string part = path + ".part" + std::to_string(getpid());
    // -c: a charmap without Cyrillic (ISO-8859-1) lacks the Russian yes and no words; the
    // locale's character set is what the tests need of it.
    const char* argv[] = {"localedef",     "-c",         "-i",   "ru_RU", "-f",
                          charmap.c_str(), part.c_str(), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "localedef", &fa, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    // localedef may end with status 1 over warnings and still write the locale: what counts
    // is that it is there.
    bool built = rc == 0 && waitpid(pid, &status, 0) == pid && stat(part.c_str(), &st) == 0;
    if (built && rename(part.c_str(), path.c_str()) == 0)
        return name;
    std::filesystem::remove_all(part, ec);
    // Another test may have put it in place meanwhile.
    return stat(path.c_str(), &st) == 0 ? name : "";
}
