// The second step of the analysis item: the product menu, the average price of the chosen
// product and the report of the shops that sell it more than 10% above it, in out.dat.
#pragma once

#include <string>
#include <string_view>

#include "shopdata/records.h"

// A double as printf's "%g" writes it in the C locale.
std::string fmtg(double v);

// The product menu's items text: every offer's name and ";", in list order. A ";" inside a
// name is shown as another character so that item p stays offer p-1.
std::string menutext(const offerlist& offers);

// The whole of out.dat for the chosen product name. Pops every shop off `sshop`.
std::string reporttext(std::string_view name, const offerlist& offers, shopstack& sshop);

// Shows the product menu, writes out.dat and empties `sshop`; tells the user when there is no
// product to choose or out.dat cannot be written. True when out.dat was written.
bool pricerep(shopstack& sshop, const offerlist& offers);
