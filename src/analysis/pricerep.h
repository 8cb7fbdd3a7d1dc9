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

// How the price report ended: out.dat written, not written (no product to choose, or the write
// failed: out.dat is then as it was), or the product menu left with Esc.
enum class reported { written, unwritten, left };

// Shows the product menu, writes out.dat and empties `sshop`; tells the user when there is no
// product to choose or out.dat cannot be written.
reported pricerep(shopstack& sshop, const offerlist& offers);
