// The file-exists probe.

#include "console/find.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int find(const char* name) {
    // O_NONBLOCK: a FIFO of that name must not hang the probe.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    close(fd);
    return ok ? 1 : 0;
}
