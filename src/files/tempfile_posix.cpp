// The POSIX side of the temporary files' removal: unlink, which is safe in a signal handler.

#include "files/tempfile.h"

#include <unistd.h>

bool removenow(const char* path) {
    return unlink(path) == 0;
}
