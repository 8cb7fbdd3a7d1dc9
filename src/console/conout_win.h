// The Windows side's console output mode, for the console room's own Windows files only:
// screen_win.cpp owns standard output, terminal_win.cpp switches it with the input's mode.
#pragma once

// Turns on the processing of the VT sequences the program writes (clear, alternate screen)
// where the console on standard output takes it; else the clear is done through the console's
// functions. Records the mode found first.
void outvton();

// Puts the output's mode back as it was found; safe in the control handler's thread.
void outrestore();

// True when writing a character into the last column of a row moves the cursor on to the next
// row at once (a console without DISABLE_NEWLINE_AUTO_RETURN), so that a line as wide as the
// window would take two rows.
bool outwrapsearly();
