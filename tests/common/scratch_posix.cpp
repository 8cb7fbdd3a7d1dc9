// The POSIX side of the tests' scratch directories: made by mkdtemp, given away by chown.
#include <unistd.h>

#include "common/files.h"
#include "common/refused.h"
#include "common/scratchside.h"

std::string newscratch() {
    return scratchdir("shopprice-test");
}

bool giveto(const std::string& path, unsigned uid) {
    // A file is one's own already; giving it to another user needs the privilege, and where the
    // system refuses it the test is skipped (common/refused.h).
    if (uid != myuid())
        privileged(chown(path.c_str(), uid, uid) == 0, "chown to another user");
    return true;
}
