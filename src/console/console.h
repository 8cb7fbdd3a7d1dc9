// The console operations every screen uses; only this folder talks to the terminal.
//
// They live in three files: the run's start and end (run.cpp), one buffered output stream
// (output.cpp), key and word reads with the pause (input.cpp). What they ask of the system
// stands behind terminal.h and screen.h, in the platform's files (terminal_posix.cpp,
// screen_posix.cpp).
#pragma once

#include <string>
#include <string_view>

#include "text/codepage.h"

// ---- the run (run.cpp) ----

// Sets up the console for the whole run: the console encoding from the locale's codeset
// (LC_CTYPE only), the alternate screen where standard output has one, key mode on a
// terminal, and the signal handlers. Call once, first (after guardfds, terminal.h).
void coninit();

// Sends what was written and leaves the alternate screen for good, so that what is written
// after it (a message meant to outlive the run) stays on the user's screen.
void conleave();

// Ends the console's part of a run cut short: sends what was written, leaves the alternate
// screen, puts the terminal back, removes the unfinished temporary files, then writes the
// storage-code-page text `why` on standard error, where it outlives the run.
void conquit(std::string_view why);

// ---- output (output.cpp) ----

// The console encoding chosen by coninit.
coding concoding();

// Writes a storage-code-page text, converted to the console encoding. Any length.
void cyrout(std::string_view storage);

// Writes ASCII text (markers, line ends, digits) unconverted.
void rawout(std::string_view ascii);

// Clears the screen (the clear sequence is appended to the output, not sent on its own).
void clrscr();

// Thrown by flushout when the screen can no longer be written (a closed pipe, a full device,
// EIO): main catches it and ends the run with status 1, so that it never runs on blind. No
// std::exception, like inputended below.
struct outputfailed {};

// Sends everything written so far to the terminal in one write; throws outputfailed when it
// cannot.
void flushout();

// The same for the ways out, which must not throw: false when the screen could not be
// written, now or earlier. Once it failed nothing more is sent.
bool flushonexit();

// ---- input (input.cpp) ----

// Thrown by the reads below when input ends (or fails) where a key or a word is awaited. main
// catches it and ends the run with status 1. It is no std::exception, so that nothing meant
// for a failed menu item takes it.
struct inputended {};

// The pause: its prompt, one whole new key, a line end. A second code left pending by an
// earlier getkey stays pending.
void conpause();

// Reads one whole new key as the pause does, and gives its first code: its second code goes
// with it, and one still pending from an earlier getkey stays pending. `wake` as for getkey.
int newkey(bool wake);

// Returned by getkey(true) when the window was resized or the program continued after a
// stop: the caller redraws its screen and reads again.
inline constexpr int key_redraw = -1;

// Reads one key code (0..255), flushing output first. An arrow gives two codes on two calls;
// the second comes back at once. With `wake` false a resize or continue redraws the copy of
// the screen by itself and the wait goes on; with `wake` true it returns key_redraw instead.
int getkey(bool wake = false);

// True when the code getkey just returned is the first of a key that came as a sequence with
// two codes: the next getkey gives its second code. A letter of the same code (the Cyrillic
// "а" is 224) is a key of its own.
bool keyfollows();

// Reads one typed word in the console encoding, flushing output first: one whole line at a
// time; words left on the line answer the next calls without waiting. On a terminal the line
// is typed in key mode and edited by the program (see editkey, lineedit.h), with the words
// typed at the same prompt before (the last line on the screen) a key Up away; a word left
// from an earlier line is shown after the prompt it answers, as if typed there; "" when the
// user left with Esc (a terminal only: on a byte stream ESC is a byte of the line).
std::string getword();

// Forgets the words left on the last line typed, so that none answers a later prompt; true
// when there were any.
bool dropwords();

// Converts a typed word to the storage code page; false when it has no Windows-1251 form.
bool convword(std::string_view console, std::string& storage);

// True when input comes from a terminal, where a person types and can still stop; false for a
// pipe or a file.
bool keyboard();
