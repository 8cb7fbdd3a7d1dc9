// The POSIX side of the screen: standard output and standard error as descriptors 1 and 2.

#include "console/screen.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "files/writeall.h"

bool screenalt() {
    const char* term = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && term && *term && std::strcmp(term, "dumb") != 0;
}

int screencols() {
    winsize ws{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
}

bool screenput(std::string_view bytes) {
    return writeall(STDOUT_FILENO, bytes);
}

void screenputnow(std::string_view bytes) {
    ssize_t ignored = write(STDOUT_FILENO, bytes.data(), bytes.size());
    (void)ignored;
}

bool errput(std::string_view bytes) {
    return writeall(STDERR_FILENO, bytes);
}
