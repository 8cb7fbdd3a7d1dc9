// Reading db.dat: whitespace-separated words, shop by shop, each shop ending with "***".
// A file that breaks that form is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shopdata/records.h"

// The word that ends a shop.
inline constexpr std::string_view endmark = "***";

// Reads a price word into `value`: it must be wholly a finite decimal number in the C form
// (optional sign, digits, optional point and fraction, optional exponent), whatever the
// locale. False, `value` untouched, otherwise.
bool parseprice(std::string_view word, double& value);

// Reads a shop number word into `value`: it must be wholly a decimal integer, optional sign,
// that fits 32 bits. False, `value` untouched, otherwise.
bool parseshopno(std::string_view word, std::int32_t& value);

// True when db.dat holds no shop to read: no word at all, or its first word runs to the very
// end of the file.
bool dbempty(std::string_view bytes);

// How many shops `bytes` may hold, for making room ahead: the words "***", which end shops.
// Never fewer than a file that is taken holds (a city or a date spelt "***" counts too).
std::size_t dbmaxshops(std::string_view bytes);

// Why a file was refused: the 1-based line of db.dat and what is wrong there, as a
// Windows-1251 message.
struct dbfault {
    int line = 0;
    std::string what;
};

// Reads all shops of `bytes` onto `sshop` in file order and their products into `offers`
// (whose count starts at 0). On a break of the read form nothing stays loaded: `sshop` is
// emptied, `offers.count` is 0, and `fault` tells why; the result is then false.
// `done`, when given, is told now and then how many bytes from the start are read and no
// longer needed, so that the caller can give their memory back while the reading goes on.
bool dbparse(std::string_view bytes, shopstack& sshop, offerlist& offers, dbfault& fault,
             const std::function<void(std::size_t)>& done = {});
