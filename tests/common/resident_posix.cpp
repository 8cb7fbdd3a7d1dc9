// The resident size on POSIX: VmRSS of /proc/self/status.
#include "common/resident.h"

#include <fstream>
#include <string>

long rsskib() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long v = -1;
    while (in >> key)
        if (key == "VmRSS:" && in >> v)
            break;
    return v;
}
