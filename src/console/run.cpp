// The console's part of a run: set up once, ended cleanly on every way out.

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/output.h"
#include "console/screen.h"
#include "console/terminal.h"
#include "console/window.h"
#include "files/tempfile.h"

namespace {

void atexitfn() {
    flushonexit();
    altleave();
    restoreterm();
    droptemps();
}

} // namespace

void coninit() {
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    outsetup(localecoding(), screenalt());
    std::atexit(atexitfn);
    terminit();
}

void conleave() {
    flushonexit();
    altleave();
}

void conquit(std::string_view storage) {
    conleave();
    restoreterm();
    droptemps();
    try {
        errput(tocon(storage, concoding()));
    } catch (...) {
        // Out of memory for the message: the run ends all the same.
    }
}

bool conscreen() {
    return keyboard() && screenalt();
}

void holdwindow() {
    if (!ownwindow())
        return;
    try {
        coding c = localecoding();
        // No wait where the prompt cannot be shown: a screen that fails shows no message either.
        if (errput(tocon(pauseprompt, c))) {
            windowkey();
            errput("\n");
        }
    } catch (...) {
        // Out of memory for the prompt: the run ends all the same.
    }
}
