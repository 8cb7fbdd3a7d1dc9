// The console operations every screen and the shell use; only this folder talks to the
// terminal, and the rest of the program reaches it through this header alone.
//
// They live in the run's start and end (run.cpp), one buffered output stream (output.cpp), and
// key and word reads with the pause (input.cpp), over pure pieces: the key decoder (keys.h),
// lines and words (lineinput.h), the line editor (lineedit.h), the sequences written (sequences.h)
// and the Windows console's key events (keyevents.h). What they ask of the system stands behind
// terminal.h, screen.h and window.h, the room's own, in each side's files: terminal_posix.cpp,
// screen_posix.cpp and window_posix.cpp, terminal_win.cpp, screen_win.cpp and window_win.cpp.
#pragma once

#include <string>
#include <string_view>

#include "text/codepage.h"

// ---- before the run (the sides' files) ----

// Puts /dev/null (NUL on Windows) in the place of a standard descriptor (0, 1, 2) found
// closed, so that no file the program opens takes its number; reads or writes on it fail as
// on the closed one. Call first of all.
void guardfds();

// The console encoding as the locale names it (LC_CTYPE only: the numbers' form stays C's).
coding localecoding();

// Writes all of `bytes` to standard output, waiting out a full terminal; false when the write
// failed for good. The output stream below sends through it; written directly, only before
// the console is set up.
bool screenput(std::string_view bytes);

// Writes all of `bytes` to standard error; false when the write failed.
bool errput(std::string_view bytes);

// ---- the run (run.cpp) ----

// Sets up the console for the whole run: the console encoding from the locale's codeset
// (LC_CTYPE only), the alternate screen where standard output has one, key mode on a
// terminal, and the signal handlers. Call once, first (after guardfds).
void coninit();

// Sends what was written and leaves the alternate screen for good, so that what is written
// after it (a message meant to outlive the run) stays on the user's screen.
void conleave();

// Ends the console's part of a run cut short: sends what was written, leaves the alternate
// screen, puts the terminal back, removes the unfinished temporary files, then writes the
// storage-code-page text `why` on standard error, where it outlives the run.
void conquit(std::string_view why);

// True when a person at a terminal sees the screen and types the keys: input and output are a
// terminal, one that takes the screen's sequences (TERM names one, and not "dumb"). There lists
// show their mark in reverse video with the cursor on it, letters answer and jump, and screens
// say what they need not say through a pipe.
bool conscreen();

// Where the console's window closes with the run (a program started from Explorer), shows the
// pause's prompt on standard error, below the message of a way out, and waits for a key, so
// that the message can be read. Elsewhere it does nothing. For every way out that leaves a
// message, after it is written; the terminal may already be put back.
void holdwindow();

// ---- output (output.cpp) ----

// The console encoding chosen by coninit.
coding concoding();

// Writes a storage-code-page text, converted to the console encoding. Any length.
void cyrout(std::string_view storage);

// Writes a storage-code-page text that holds the program's own sequences (sequences.h, such as
// the reverse video of a marked item): the text converted as cyrout converts it, the sequences
// as they are.
void seqout(std::string_view storage);

// Writes ASCII text (markers, line ends, digits) unconverted.
void rawout(std::string_view ascii);

// Clears the screen (the clear sequence is appended to the output, not sent on its own).
void clrscr();

// Sends ASCII bytes that move the cursor, kept out of the copy of the screen, so that what the
// copy holds stays what stands on the screen: the cursor put on a marked item and back.
void moveout(std::string_view ascii);

// The copy of the screen: what was written since the last clear, in the console encoding, as
// far as it is still on the screen (once it grows past a bound, only what the screen's rows
// hold is kept); good until the next output.
std::string_view screencopy();

// The window's size: that of the terminal standard output writes to, or else of the one on
// standard input (`output` false then); 0 for what is not known, both when neither tells it.
struct termsize {
    int rows = 0;
    int cols = 0;
    bool output = false; // the size is standard output's own
};
termsize windowsize();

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
// with it (into `second` when given, -1 when it has none), and one still pending from an
// earlier getkey stays pending. `wake` as for getkey.
int newkey(bool wake, int* second = nullptr);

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

// True when input comes from a terminal, where a person types and can still stop, and whose
// modes the program sets; false for a pipe or a file. (The sides' files.)
bool keyboard();
