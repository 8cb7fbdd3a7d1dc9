// Reading db.dat. The file is one buffer of bytes; a small cursor walks it word by word and
// counts line feeds, so a refused file can name its line. Shops go straight onto the stack.
#include "shopdata/dbread.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#include "text/codepage.h"
#include "text/words.h"

namespace {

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

// The power of ten of a number word of the C form, its "+" dropped: the word is 0.d... times ten
// to that power, so it is below 1 in magnitude when the power is 0 or less. A huge exponent is
// held at a bound far past any double's, so that nothing overflows.
long long tenpower(std::string_view word) {
    constexpr long long bound = 1LL << 40;
    std::size_t i = word.starts_with('-') ? 1 : 0;
    long long lead = 0; // digits from the first non-zero one to the point, or minus the zeros
    bool seen = false;  // after the point before it
    for (; i < word.size() && isdig(word[i]); ++i) {
        seen = seen || word[i] != '0';
        lead += seen;
    }
    if (i < word.size() && word[i] == '.') {
        for (++i; i < word.size() && isdig(word[i]); ++i) {
            seen = seen || word[i] != '0';
            lead -= !seen;
        }
    }
    long long exp = 0;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        bool minus = ++i < word.size() && word[i] == '-';
        if (i < word.size() && (word[i] == '-' || word[i] == '+'))
            ++i;
        for (; i < word.size() && isdig(word[i]); ++i)
            exp = std::min(exp * 10 + (word[i] - '0'), bound);
        exp = minus ? -exp : exp;
    }
    return lead + exp;
}

// A cursor over the file's bytes that hands out whitespace-separated words.
struct cursor {
    std::string_view bytes;
    bool nuls = true; // whether the bytes may hold a NUL at all
    std::size_t at = 0;
    int line = 1;     // line of the byte at `at`
    int wordline = 1; // line of the last word handed out

    // Skips whitespace; false at the end of the file.
    bool skipws() {
        std::size_t from = at;
        at = skipspace(bytes, at);
        line += static_cast<int>(std::count(bytes.begin() + from, bytes.begin() + at, '\n'));
        return at < bytes.size();
    }

    // The next word, or false at the end of the file.
    bool next(std::string_view& word) {
        if (!skipws())
            return false;
        std::size_t from = at;
        at = wordend(bytes, at);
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
    if (in.nuls && word.find('\0') != std::string_view::npos)
        return refuse(fault, in.wordline, "в файле нулевой байт"_w);
    return true;
}

// The genitive a count takes after "longer than" and "more than": `one` after 1, 21, 31...
// (but not 11), `many` after every other number.
std::string_view genitive(std::size_t n, std::string_view one, std::string_view many) {
    return n % 10 == 1 && n % 100 != 11 ? one : many;
}

// "<what> длиннее N байт(а)": a word longer than the room of its field.
std::string toolong(std::string_view what, std::size_t room) {
    std::string s(what);
    s += " длиннее "_w;
    s += std::to_string(room);
    s += genitive(room, " байта"_w, " байт"_w);
    return s;
}

// "в <where> больше N товаров": more products than the records hold.
std::string toomany(std::string_view where, int most) {
    std::string s(where);
    s += " больше "_w;
    s += std::to_string(most);
    s += genitive(static_cast<std::size_t>(most), " товара"_w, " товаров"_w);
    return s;
}

// Reads the next word of a shop into `field`, or refuses it as too long for the field that
// `what` names.
template <std::size_t N>
bool wordinto(cursor& in, std::array<char, N>& field, std::string_view what, dbfault& fault) {
    std::string_view word;
    if (!shopword(in, word, fault))
        return false;
    if (!putfield(field, word))
        return refuse(fault, in.wordline, toolong(what, N - 1));
    return true;
}

// Reads the price and the date of the product `p`, its name already read.
bool readproduct(cursor& in, product& p, dbfault& fault) {
    std::string_view word;
    if (!shopword(in, word, fault))
        return false;
    if (!parseprice(word, p.price))
        return refuse(fault, in.wordline, "цена не число (нужна запись вида 25.50)"_w);
    return wordinto(in, p.date, "дата"_w, fault);
}

// Reads one shop, its number already read and checked, onto `s`; appends its offers.
bool readshop(cursor& in, shop& s, offerlist& offers, dbfault& fault) {
    if (!wordinto(in, s.city, "название города"_w, fault) ||
        !wordinto(in, s.street, "название улицы"_w, fault) ||
        !wordinto(in, s.house, "номер дома"_w, fault))
        return false;
    std::string_view word;
    int n = 0;
    for (;;) {
        if (!shopword(in, word, fault))
            return false;
        if (word == endmark)
            break;
        if (n == shop_products)
            return refuse(fault, in.wordline, toomany("в магазине"_w, shop_products));
        if (offers.count == offers_max)
            return refuse(fault, in.wordline, toomany("в файле"_w, offers_max));
        product& p = s.items[static_cast<std::size_t>(n)];
        offer& o = offers.at[static_cast<std::size_t>(offers.count)];
        if (!putfield(p.name, word) || !putfield(o.name, word))
            return refuse(fault, in.wordline, toolong("название товара"_w, name_room));
        if (!readproduct(in, p, fault))
            return false;
        o.shopno = s.number;
        o.price = p.price;
        ++offers.count;
        ++n;
    }
    s.count = n;
    return true;
}

} // namespace

bool parseprice(std::string_view word, double& value) {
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
        // zero of its sign, as a stream read would take it.
        if (tenpower(word) > 0)
            return false;
        v = word[0] == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool parseshopno(std::string_view word, std::int32_t& value) {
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

std::size_t dbmaxshops(std::string_view bytes) {
    auto edge = [&](std::size_t i) { return i >= bytes.size() || isspacebyte(bytes[i]); };
    std::size_t n = 0;
    for (std::size_t at = bytes.find(endmark); at != std::string_view::npos;
         at = bytes.find(endmark, at + 1))
        if ((at == 0 || edge(at - 1)) && edge(at + endmark.size()))
            ++n;
    return n;
}

bool dbempty(std::string_view bytes) {
    cursor in{bytes};
    std::string_view word;
    return !in.next(word) || in.at == bytes.size();
}

bool dbparse(std::string_view bytes, shopstack& sshop, offerlist& offers, dbfault& fault,
             const std::function<void(std::size_t)>& done) {
    constexpr std::size_t donestep = 64 * 1024;
    cursor in{bytes};
    // One look over the whole file spares a look at every word of a file with no NUL.
    in.nuls = !bytes.empty() && std::memchr(bytes.data(), 0, bytes.size()) != nullptr;
    offers.count = 0;
    bool ok = true;
    std::size_t told = 0;
    std::string_view word;
    while (ok && in.next(word)) {
        if (done && in.at - told >= donestep)
            done(told = in.at - word.size());
        std::int32_t number = 0;
        if (in.nuls && word.find('\0') != std::string_view::npos)
            ok = refuse(fault, in.wordline, "в файле нулевой байт"_w);
        else if (!parseshopno(word, number))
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
