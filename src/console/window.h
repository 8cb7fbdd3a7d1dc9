// The console window a run may have to itself: on Windows a program started from Explorer gets
// a console of its own, which closes the moment the program ends.
#pragma once

// True when the console's window goes with this run (no other program shares the console),
// so that a message written on the way out would vanish unread. Always false on POSIX, where
// the terminal outlives the program.
bool ownwindow();

// Waits for one key pressed at the console, with the keys pressed before the message left
// out; returns at once when standard input is no console or cannot be read.
void windowkey();
