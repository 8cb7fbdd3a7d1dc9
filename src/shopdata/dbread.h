// Reading db.dat: whitespace-separated words, shop by shop, each shop ending with "***".
// A file that breaks that form is refused as a whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shopdata/charset.h"
#include "shopdata/records.h"

// The word that ends a shop.
inline constexpr std::string_view endmark = "***";

// The byte that Windows' text mode takes as the end of a text, and `copy /a` leaves at the end
// of a file.
inline constexpr char ctrlz = 0x1A;

// Reads a price word into `value`: it must be wholly a finite decimal number in the C form
// (optional sign, digits, optional point and fraction, optional exponent), whatever the
// locale. False, `value` untouched, otherwise.
bool parseprice(std::string_view word, double& value);

// Reads a shop number word into `value`: it must be wholly a decimal integer, optional sign,
// that fits 32 bits. False, `value` untouched, otherwise.
bool parseshopno(std::string_view word, std::int32_t& value);

// Where the reader's bytes come from, piece by piece: up to `room` bytes into `at`; how many
// came, 0 at the end of the file, or -1 when a read failed.
using dbsource = std::function<std::ptrdiff_t(char* at, std::size_t room)>;

// The bytes the reader holds at once: a word longer than that is too long for every field of
// a shop, and is passed over without being held.
inline constexpr std::size_t dbpiece = 64 * 1024;

// How many shops the file may hold, for making room ahead: the words "***", which end shops,
// up to the first NUL byte, past which no load reaches. Never fewer than a file that is taken
// holds (a city or a date spelt "***" counts too). -1 when a read failed.
//
// A Ctrl+Z byte (0x1A) that is the file's very last byte is the end of its text, as Windows'
// text mode takes it, here and in dbload alike.
long long dbmaxshops(const dbsource& src);

// Why a file was refused: the 1-based line of db.dat and what is wrong there, as a
// Windows-1251 message; or, for a file in another encoding, that encoding, its name as `what`
// and no line.
struct dbfault {
    int line = 0;
    std::string what;
    dbcharset charset = dbcharset::cp1251;
};

// What a load found.
enum class dbread {
    loaded,  // the shops are on the stack, one at least
    empty,   // no shop to read: no word at all, or a first word (with no NUL) that runs to the end
    refused, // the file breaks the read form: `fault` tells where and why
    failed,  // a read failed before the reader was done
};

// Reads db.dat from `src` in a buffer of dbpiece bytes: all shops onto `sshop` in file order
// and their products into `offers` (whose count starts at 0), so that memory is the records
// and that buffer, whatever the file's size. A file whose first dbpiece bytes give away
// another encoding (charsetof) is refused before anything in it is read as a shop. A NUL
// byte is refused as soon as it is read. On
// anything but `loaded` nothing stays loaded: `sshop` is emptied (in stack order, so that its
// memory goes back) and `offers.count` is 0. So too when the records cannot be had: the
// std::bad_alloc is then passed on.
dbread dbload(const dbsource& src, shopstack& sshop, offerlist& offers, dbfault& fault);
