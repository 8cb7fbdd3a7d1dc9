// The main menu and the frames of its four items.
#pragma once

#include <string_view>

std::string_view menutitle();
std::string_view menuitems();

// The menu loop; returns the exit status after the exit item.
int mainloop();
