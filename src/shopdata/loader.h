// The first step of the analysis item: db.dat onto the shop stack, with the size report.
#pragma once

#include "shopdata/records.h"

// Reads db.dat into `sshop` and `offers`, tells the user what was found (a file that could not
// be read, an empty file, a refused file, "стек пуст" or the number of shops) and pauses where
// the dialogue does.
void loadshops(shopstack& sshop, offerlist& offers);
