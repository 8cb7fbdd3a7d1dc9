// Menu item 3: the assignment screen.
#pragma once

#include <string>

// The whole screen text after the clear, in the storage code page.
std::string jobtext();

// Shows the assignment screen until any key.
void jobmsg();
