// What the db.dat reader's tests share: a load's result as text, and the cases of the two
// number forms.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/pieces.h"
#include "common/text.h"
#include "shopdata/dbread.h"
#include "text/codepage.h"

// What a load gives, top of the stack first: "number city street house count" per shop, then
// "number name price" per offer, the number its shop's.
struct loaded {
    dbread result = dbread::failed;
    bool ok = false; // loaded
    std::vector<std::string> shops;
    std::vector<std::string> offers;
    dbfault fault;
};

// The load of `bytes` handed to the reader `piece` bytes at a time.
inline loaded load(std::string_view bytes, std::size_t piece = dbpiece) {
    shopstack sshop;
    offerlist offers;
    loaded r;
    r.result = dbload(piecesof(bytes, piece), sshop, offers, r.fault);
    // An empty file leaves this false just as a refused one does, so a test that must tell them
    // apart looks at `result`.
    r.ok = r.result == dbread::loaded;
    // Popping gives the file's last shop first: "0 a b c x 1 d *** 1 e f g ***" lists "1 e f g 0",
    // then "0 a b c 1". The text is built before the pop, which ends the life of `s`.
    for (; !sshop.empty(); sshop.pop()) {
        const shop& s = sshop.top();
        r.shops.push_back(std::to_string(s.number) + " " + str(fieldtext(s.city)) + " " +
                          str(fieldtext(s.street)) + " " + str(fieldtext(s.house)) + " " +
                          std::to_string(s.count));
    }
    // Offers stay in the order of the array, not reversed as the shops are.
    for (int i = 0; i < offers.count; ++i) {
        char price[32];
        // Six significant digits at most, without trailing zeros: 40 gives "40" and -1.5e1 gives
        // "-15". The decimal point follows the C locale, so expected texts with a fraction hold
        // only where it is ".".
        std::snprintf(price, sizeof price, "%g", offers.at[i].price);
        r.offers.push_back(std::to_string(offers.at[i].number) + " " +
                           str(fieldtext(offers.at[i].name)) + " " + price);
    }
    return r;
}

// One type serves both tables, as a double holds every 32-bit integer exactly. `value` counts only
// where `ok` is true.
struct numcase {
    const char* word;
    bool ok;
    double value;
};
// The value decides the range, not the exponent alone: 0.0001e312 is 1e308 and fits, while
// 0.001e312 is 1e309 and is refused. Too small a value is taken as 0, but 1e-310 is still held as
// a subnormal.
inline const numcase prices[] = {
    {"25.5", true, 25.5},
    {"25.50", true, 25.5},
    {"40", true, 40},
    {"+3", true, 3},
    {"-2.5", true, -2.5},
    {".5", true, 0.5},
    {"5.", true, 5},
    {"1e3", true, 1000},
    {"1E-2", true, 0.01},
    {"-.5e+1", true, -5},
    {"0", true, 0},
    {"25,50", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"-inf", false, 0},
    {"+nan", false, 0},
    {"1e999", false, 0},
    {"0x10", false, 0},
    {"12abc", false, 0},
    {"", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {".", false, 0},
    {"+-1", false, 0},
    {"++1", false, 0},
    {"1e", false, 0},
    {" 1", false, 0},
    {"1 ", false, 0},
    {"1.2.3", false, 0},
    {"e5", false, 0},
    {"1e-400", true, 0},
    {"-1e-400", true, 0},
    {"1e-310", true, 1e-310},
    {"1000e-330", true, 0},
    {"0.001e312", false, 0},
    {"-.00001e-320", true, 0},
    {"1e-99999999999999999999", true, 0},
    {"1e99999999999999999999", false, 0},
    {"0.0001e312", true, 1e308},
};
// Both ends of the 32-bit range are taken and the next number past each is refused. A fraction or
// exponent is refused even when the value is whole, as in "1.0".
inline const numcase shopnos[] = {
    {"0", true, 0},
    {"7", true, 7},
    {"-12", true, -12},
    {"+4", true, 4},
    {"007", true, 7},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483648.0},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"1.0", false, 0},
    {"1e2", false, 0},
    {"0x10", false, 0},
    {"+-1", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {"12abc", false, 0},
    {"***", false, 0},
};

inline void checknumbers() {
    for (const numcase& k : prices) {
        // No row has -99 as its value, so it shows both a refusal that wrote something and an
        // acceptance that stored nothing.
        double v = -99;
        EXPECT_EQ(parseprice(k.word, v), k.ok) << k.word;
        // The comparison is exact, so "1E-2" must give the same double as the literal 0.01. A
        // negative zero from "-1e-400" still equals 0.
        EXPECT_EQ(v, k.ok ? k.value : -99) << k.word; // untouched when refused
    }
    for (const numcase& k : shopnos) {
        std::int32_t v = -99;
        EXPECT_EQ(parseshopno(k.word, v), k.ok) << k.word;
        EXPECT_EQ(v, k.ok ? k.value : -99) << k.word;
    }
}
