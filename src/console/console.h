// The console operations every screen uses. Only this folder talks to the terminal: one
// buffered output stream, key and word reads, clearing and pausing, the terminal's modes and
// the signals that must leave it as it was found.
#pragma once

#include <string>
#include <string_view>

#include "text/codepage.h"

// Sets up the console for the whole run: the console encoding from the locale's codeset
// (LC_CTYPE only), key mode on a terminal, and the signal handlers. Call once, first.
void coninit();

// The console encoding chosen by coninit.
coding concoding();

// Writes a storage-code-page text, converted to the console encoding. Any length.
void cyrout(std::string_view storage);

// Writes ASCII text (markers, line ends, digits) unconverted.
void rawout(std::string_view ascii);

// Clears the screen (the clear sequence is appended to the output, not sent on its own).
void clrscr();

// Sends everything written so far to the terminal in one write.
void flushout();

// The pause: its prompt, one whole new key, a line end. A second code left pending by an
// earlier getkey stays pending.
void conpause();

// Returned by getkey(true) when the window was resized or the program continued after a
// stop: the caller redraws its screen and reads again.
inline constexpr int key_redraw = -1;

// Reads one key code (0..255), flushing output first. An arrow gives two codes on two calls;
// the second comes back at once. With `wake` false a resize or continue redraws the copy of
// the screen by itself and the wait goes on; with `wake` true it returns key_redraw instead.
// End of input ends the program with status 1.
int getkey(bool wake = false);

// Reads one typed word in the console encoding, flushing output first: in line mode, one
// whole line at a time; words left on the line answer the next calls without waiting.
// End of input ends the program with status 1.
std::string getword();

// Converts a typed word to the storage code page; false when it has no Windows-1251 form.
bool convword(std::string_view console, std::string& storage);

// The terminal's height in lines, or 0 when it is not known.
int conrows();

// The terminal's width in columns, or 0 when it is not known.
int concols();

// The temporary file that must not outlive the program: it is removed on end of input and
// on the ending signals. One at a time; nullptr forgets it.
void contemp(const char* path);
