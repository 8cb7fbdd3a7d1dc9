// The registry of the unfinished temporary files, which must not outlive the program, and the
// hold of the signals that end it, which guards the registry.
#pragma once

// Calls `fn` for each signal whose default action ends the program. They remove the registered
// files before the program ends; the hold below holds them back.
void everyending(void (*fn)(int sig));

// Registers a temporary file that must not outlive the program: it is removed on end of input,
// at exit and by the ending signals. A replacement holds two at once (the new file and the
// copy of the old one). Returns its place for forgettemp, or -1 when it cannot be kept.
int registertemp(const char* path);

// Forgets the file registered at `place` (it was renamed into place or removed); -1: none.
void forgettemp(int place);

// Removes every registered file now and forgets them; for the ways out.
void droptemps();

// The same for a signal handler: only calls that are safe there.
void droptempsnow();

// Holds the ending signals back while it lives, so that what it guards (creating a temporary
// file and registering it, say) is never cut in half; a signal that arrives meanwhile is acted
// on when the outermost guard ends.
class holdending {
  public:
    holdending();
    ~holdending();
    holdending(const holdending&) = delete;
    holdending& operator=(const holdending&) = delete;
};
