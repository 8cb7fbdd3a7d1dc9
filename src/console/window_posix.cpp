// The POSIX side of the console window: a terminal outlives the program, so nothing waits.
#include "console/window.h"

bool ownwindow() {
    return false;
}

void windowkey() {}
