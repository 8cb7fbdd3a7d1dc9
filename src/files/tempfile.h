// The registry of the unfinished temporary files, which must not outlive the program.
#pragma once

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

// Removes the file `path` now, open or not (the platform's one removal; safe in a signal
// handler); false when it could not be removed.
bool removenow(const char* path);
