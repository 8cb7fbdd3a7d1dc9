// The last step of the analysis item: on request, the words of out.dat on the console.
#pragma once

#include <string_view>

#include "analysis/viewtext.h"

// True when the bytes in the window are a report that lists no shop: its header line and
// nothing after it but whitespace.
bool listsnoshop(bytewindow& w);

// Asks whether to show out.dat and, on Yes, shows it (or says it does not exist, or that it
// cannot be read). Unless `fresh` (this search wrote it), it is shown under a line saying it
// holds the results of an earlier search.
void showrep(bool fresh);
