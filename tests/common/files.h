// File helpers every test shares: scratch directories, whole-file reads, directory listings and
// the special files the tests set in a file's place.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// Removes `dir` and all below it, even where a test took away the owner's permissions; true
// when nothing of it is left.
inline bool removetree(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
    return !ec && !fs::exists(dir, ec);
}

// This test process's own folder under TMPDIR (else /tmp), made at its first use and removed
// with all below it when the process ends, so that every file a test makes lives in a folder
// of its run. Mode 0755: another user a test runs the program as must reach what lies below.
inline const std::string& runfolder() {
    static const struct folder {
        std::string path;
        pid_t maker = getpid(); // a forked child leaving does not take it away
        folder() {
            const char* tmp = std::getenv("TMPDIR");
            path = std::string(tmp && *tmp ? tmp : "/tmp") + "/shopprice-run-XXXXXX";
            if (!mkdtemp(path.data()) || chmod(path.c_str(), 0755) != 0)
                throw std::runtime_error("mkdtemp " + path + ": " + std::strerror(errno));
        }
        ~folder() {
            if (getpid() == maker)
                removetree(path);
        }
    } f;
    return f.path;
}

// A fresh empty directory in the run's folder whose name starts with `prefix`.
inline std::string scratchdir(const std::string& prefix) {
    std::string tmpl = runfolder() + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp");
    return tmpl;
}

// The whole of a file; "" when it is missing.
inline std::string readall(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The names in a directory, sorted: a temporary file left behind shows here.
inline std::vector<std::string> filesin(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A Unix socket bound at `path`; the descriptor is closed, the node stays.
inline bool makesocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof a.sun_path)
        return false;
    std::strcpy(a.sun_path, path.c_str());
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}
