// The POSIX side of the screen: standard output and standard error as descriptors 1 and 2.

#include "console/screen.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "console/console.h"
#include "files/writeall.h"

bool screenalt() {
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

bool screenput(std::string_view bytes) {
    return writeall(STDOUT_FILENO, bytes);
}

void screenputnow(std::string_view bytes) {
    // Without blocking, and for a bounded time: a stopped output (Ctrl+S) or a reader that no
    // longer reads would otherwise hold the write, and the end of the run with it, for good.
    // The flag is the open file's, shared with the shell, so it is put back at once.
    constexpr int waitms = 250;
    int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags < 0 || fcntl(STDOUT_FILENO, F_SETFL, flags | O_NONBLOCK) != 0)
        return;
    writeall(STDOUT_FILENO, bytes, waitms);
    fcntl(STDOUT_FILENO, F_SETFL, flags);
}

bool errput(std::string_view bytes) {
    return writeall(STDERR_FILENO, bytes);
}
