// The POSIX side of the tests' scratch directories: made by mkdtemp, given away by chown.
#include <unistd.h>

#include "common/files.h"
#include "common/scratchside.h"

std::string newscratch() {
    return scratchdir("shopprice-test");
}

bool giveto(const std::string& path, unsigned uid) {
    // Only root may give a file away; anyone else runs as that user only when it is oneself.
    return geteuid() != 0 || chown(path.c_str(), uid, uid) == 0;
}
