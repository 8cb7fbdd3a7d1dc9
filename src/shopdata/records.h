// The records the analysis works on: shops with their products, the flat list of offers, and
// the shop stack. Text fields are NUL-terminated Windows-1251 bytes in fixed rooms, the NUL
// included; putfield is the only way words get into them.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <stack>
#include <string_view>
#include <tuple>

#include "shopdata/blocks.h"

inline constexpr int shop_products = 20; // products one shop can hold
inline constexpr int offers_max = 50;    // products one load can hold in all

struct product {
    std::array<char, 56> name{}; // product name, one word
    double price = 0;            // the shop's price for it
    std::array<char, 16> date{}; // day.month.year as stored; nothing reads it
};

struct shop {
    std::int32_t number = 0;                    // the shop's number as stored in db.dat
    std::array<char, 30> city{};                // address: city
    std::array<char, 30> street{};              // address: street
    std::array<char, 16> house{};               // address: house, letters allowed
    std::int32_t count = 0;                     // products held, 0..20
    std::array<product, shop_products> items{}; // the first `count` are meaningful
};

struct offer {
    std::int32_t number = 0;     // `shop::number` of the shop that holds the product
    std::array<char, 52> name{}; // the product's name
    double price = 0;            // the shop's price for it
};

// `offers`: the products of one load, in file order.
struct offerlist {
    std::array<offer, offers_max> at{};
    int count = 0;
};

// `sshop`: whole shop copies, the last one loaded on top. The records lie in blocks of their
// own (shopdata/blocks.h), so that loading them costs few page faults and an emptied stack
// gives its memory back.
using shopstack = std::stack<shop, std::deque<shop, shopblocks<shop>>>;

// Pops every shop off `sshop`. In stack order each block's memory goes back as it empties,
// and nothing is allocated for that. An emptied deque still keeps its table of pointers, a
// word for every record it held: a fresh stack then takes its place, its one record in a block
// of its own, so that nothing of the shops it held stays. When even that little memory cannot
// be had (it may be what just ran out), the emptied stack stays as it is.
inline void emptystack(shopstack& sshop) {
    while (!sshop.empty())
        sshop.pop();
    try {
        blockapart apart;
        shopstack().swap(sshop);
    } catch (const std::bad_alloc&) {
    }
}

// Bytes a field can hold, its NUL not counted. A product name lives both in a product and in
// an offer, so the smaller room holds.
template <typename A> inline constexpr std::size_t room = std::tuple_size_v<A> - 1;
inline constexpr std::size_t city_room = room<decltype(shop::city)>;
inline constexpr std::size_t street_room = room<decltype(shop::street)>;
inline constexpr std::size_t house_room = room<decltype(shop::house)>;
inline constexpr std::size_t name_room =
    std::min(room<decltype(product::name)>, room<decltype(offer::name)>);
inline constexpr std::size_t date_room = room<decltype(product::date)>;

// Copies `word` and its NUL into `field`; false (field untouched) when it does not fit.
template <std::size_t N> bool putfield(std::array<char, N>& field, std::string_view word) {
    if (word.size() >= N)
        return false;
    std::memcpy(field.data(), word.data(), word.size());
    field[word.size()] = 0;
    return true;
}

// The text held in a field, up to its NUL.
template <std::size_t N> std::string_view fieldtext(const std::array<char, N>& field) {
    return {field.data(), strnlen(field.data(), N)};
}
