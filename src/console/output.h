// The output stream as the console's own files use it: its setting up, the redraw, and the
// alternate screen, whose state lives here, where its switches are written.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/codepage.h"

// The pause's prompt, in the storage code page.
inline constexpr std::string_view pauseprompt = "Для продолжения нажмите любую клавишу . . . "_w;

// Sets up the output for the run: the console encoding that texts are converted to, and
// whether the run uses the alternate screen. Called once by coninit, before anything is written.
void outsetup(coding enc, bool alt);

// Draws the screen again as it was: the clear sequence and everything written since the last
// clear, in one write.
void redraw();

// Sends console bytes that are kept out of the copy of the screen: the drawing of a line being
// edited, which a redraw draws anew after the copy.
void drawout(std::string_view bytes);

// Adds to the copy of the screen what is already on it, sending nothing: the line an edit left.
void keepshown(std::string_view bytes);

// Switches back to the normal screen, if the alternate one is on, for good: what is written
// after it stays on the user's screen. For every way out.
void altleave();

// Switches back to the normal screen now, if the alternate one is on, in one write and without
// waiting: the signal handlers' way back, before the program ends or stops. The next output
// switches in again unless altleave was called.
void altoffnow();
