// The POSIX side of the walk along a chain of links: lstat, readlink and the sticky rule.

#include "files/links_posix.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the kernel follows before it gives ELOOP.
constexpr int maxhops = 40;

// Whether the link `at`, whose own status is `link`, may be followed: in a world-writable
// sticky directory (such as /tmp) another user could have planted it, so there only the user's
// own links and the directory owner's count.
bool mayfollow(const std::string& at, const struct stat& link) {
    struct stat dir;
    if (stat(dirof(at).c_str(), &dir) != 0)
        return false;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    return (dir.st_mode & shared) != shared || link.st_uid == geteuid() ||
           link.st_uid == dir.st_uid;
}

// What the link at `at` says, as a name counted from the link's own directory; false when it
// cannot be read whole.
bool linkto(const std::string& at, const struct stat& link, std::string& to) {
    to.assign(static_cast<std::size_t>(link.st_size) + 1, '\0');
    ssize_t n = readlink(at.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= to.size())
        return false; // changed under us
    to.resize(static_cast<std::size_t>(n));
    if (to.front() != '/')
        to = dirof(at) + "/" + to;
    return true;
}

} // namespace

std::string dirof(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool linkend(std::string& path, bool* refused) {
    for (int hops = 0; hops < maxhops; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true; // the end of the chain; what stands there is judged by the caller
        if (!mayfollow(path, st)) {
            if (refused)
                *refused = true;
            return false;
        }
        std::string to;
        if (!linkto(path, st, to))
            return false;
        path = to;
    }
    return false;
}
