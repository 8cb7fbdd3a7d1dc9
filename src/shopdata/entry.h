// Menu item 2: creating db.dat and filling it from the keyboard, every typed word checked.
#pragma once

// Runs the data entry dialogue; the shell's line end and pause follow it.
void dataentry();
