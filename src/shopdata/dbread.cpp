// Reading db.dat. The file is one buffer of bytes; a small cursor walks it word by word and
// counts line feeds, so a refused file can name its line. Shops go straight onto the stack.
#include "shopdata/dbread.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "console/codepage.h"

namespace {

// The C locale's whitespace: space, tab, line feed, vertical tab, form feed, carriage return.
bool isws(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isdig(char c) {
    return c >= '0' && c <= '9';
}

// Drops a leading "+", which from_chars does not take; the length of a "-" left in front.
std::size_t signlen(std::string_view& word) {
    if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
        return 0;
    }
    return !word.empty() && word[0] == '-' ? 1 : 0;
}

// A cursor over the file's bytes that hands out whitespace-separated words.
struct cursor {
    std::string_view bytes;
    std::size_t at = 0;
    int line = 1;     // line of the byte at `at`
    int wordline = 1; // line of the last word handed out

    // Skips whitespace; false at the end of the file.
    bool skipws() {
        while (at < bytes.size() && isws(bytes[at])) {
            if (bytes[at] == '\n')
                ++line;
            ++at;
        }
        return at < bytes.size();
    }

    // The next word, or false at the end of the file.
    bool next(std::string_view& word) {
        if (!skipws())
            return false;
        std::size_t from = at;
        while (at < bytes.size() && !isws(bytes[at]))
            ++at;
        word = bytes.substr(from, at - from);
        wordline = line;
        return true;
    }
};

bool refuse(dbfault& fault, int line, std::string_view what) {
    fault.line = line;
    fault.what = what;
    return false;
}

// The next word of a shop that has begun; false, with the fault, at the end of the file or
// on a NUL byte (a NUL would cut the text short in its field).
bool shopword(cursor& in, std::string_view& word, dbfault& fault) {
    if (!in.next(word))
        return refuse(fault, in.wordline, "магазин не закончен: файл кончается до \"***\""_w);
    if (word.find('\0') != std::string_view::npos)
        return refuse(fault, in.wordline, "в файле нулевой байт"_w);
    return true;
}

// Reads one shop, its number already read and checked, onto `s`; appends its offers.
bool readshop(cursor& in, shop& s, offerlist& offers, dbfault& fault) {
    std::string_view word;
    if (!shopword(in, word, fault))
        return false;
    if (!putfield(s.city, word))
        return refuse(fault, in.wordline, "название города длиннее 29 байт"_w);
    if (!shopword(in, word, fault))
        return false;
    if (!putfield(s.street, word))
        return refuse(fault, in.wordline, "название улицы длиннее 29 байт"_w);
    if (!shopword(in, word, fault))
        return false;
    if (!putfield(s.house, word))
        return refuse(fault, in.wordline, "номер дома длиннее 15 байт"_w);

    int n = 0;
    for (;;) {
        if (!shopword(in, word, fault))
            return false;
        if (word == "***")
            break;
        if (n == shop_products)
            return refuse(fault, in.wordline, "в магазине больше 20 товаров"_w);
        if (offers.count == offers_max)
            return refuse(fault, in.wordline, "в файле больше 50 товаров"_w);
        product& p = s.items[n];
        offer& o = offers.at[offers.count];
        if (!putfield(p.name, word) || !putfield(o.name, word))
            return refuse(fault, in.wordline, "название товара длиннее 51 байта"_w);
        if (!shopword(in, word, fault))
            return false;
        if (!isprice(word, p.price))
            return refuse(fault, in.wordline, "цена не число (нужна запись вида 25.50)"_w);
        if (!shopword(in, word, fault))
            return false;
        if (!putfield(p.date, word))
            return refuse(fault, in.wordline, "дата длиннее 15 байт"_w);
        o.shopno = s.number;
        o.price = p.price;
        ++offers.count;
        ++n;
    }
    s.count = n;
    return true;
}

} // namespace

bool isprice(std::string_view word, double& value) {
    // from_chars takes no "+", but takes "inf" and "nan": the sign is settled here.
    std::size_t lead = signlen(word);
    if (word.size() <= lead || !(isdig(word[lead]) || word[lead] == '.'))
        return false;
    double v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (end != word.data() + word.size())
        return false;
    if (ec == std::errc::result_out_of_range) {
        // Too large is no price; too small for a double ("1e-400") is one that rounds to
        // zero, as a stream read would take it.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        std::string text(word);
        v = strtod_l(text.c_str(), nullptr, c);
    } else if (ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool isshopno(std::string_view word, std::int32_t& value) {
    std::size_t lead = signlen(word);
    if (word.size() <= lead || !isdig(word[lead]))
        return false;
    std::int32_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size())
        return false;
    value = v;
    return true;
}

bool dbempty(std::string_view bytes) {
    cursor in{bytes};
    std::string_view word;
    return !in.next(word) || in.at == bytes.size();
}

bool dbparse(std::string_view bytes, shopstack& sshop, offerlist& offers, dbfault& fault) {
    cursor in{bytes};
    offers.count = 0;
    bool ok = true;
    std::string_view word;
    while (ok && in.next(word)) {
        std::int32_t number = 0;
        if (word.find('\0') != std::string_view::npos)
            ok = refuse(fault, in.wordline, "в файле нулевой байт"_w);
        else if (!isshopno(word, number))
            ok = refuse(fault, in.wordline, "номер магазина не целое число"_w);
        else {
            shop& s = sshop.emplace();
            s.number = number;
            ok = readshop(in, s, offers, fault);
        }
    }
    if (ok)
        return true;
    shopstack().swap(sshop);
    offers.count = 0;
    return false;
}
