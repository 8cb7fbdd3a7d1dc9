// Reading db.dat. The file comes in pieces through a buffer of bounded size; a small cursor
// walks it word by word and counts line feeds, so a refused file can name its line. Shops go
// straight onto the stack.
#include "shopdata/dbread.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "shopdata/charset.h"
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

// A word as the cursor hands it out; `text` lies in the cursor's buffer until the next word.
struct dbword {
    std::string_view text;
    bool nul = false; // it holds a NUL byte: nothing after that was read
    bool cut = false; // longer than the buffer: passed over, `text` empty
};

// What a byte is to the scans: part of a word, whitespace between words, or a NUL, which ends
// a word too (so that the scan for a word's end finds it without a look of its own).
enum : unsigned char { wordbyte, spacebyte, zerobyte };
constexpr std::array<unsigned char, 256> kinds = [] {
    std::array<unsigned char, 256> k{};
    for (int c = 0; c < 256; ++c)
        k[static_cast<std::size_t>(c)] = c == 0                              ? zerobyte
                                         : isspacebyte(static_cast<char>(c)) ? spacebyte
                                                                             : wordbyte;
    return k;
}();

unsigned char kindof(char c) {
    return kinds[static_cast<unsigned char>(c)];
}

// A cursor over the file's bytes, read piece by piece into a buffer of its own, that hands out
// whitespace-separated words and counts line feeds, so that a refused file can name its line.
// A NUL always stands just after the bytes held, so that every scan stops there without
// counting down its room.
struct cursor {
    const dbsource& src;
    std::vector<char> buf = std::vector<char>(dbpiece + 1);
    std::size_t len = 0; // bytes in the buffer
    std::size_t at = 0;  // the next byte to look at
    bool end = false;    // the source has no more bytes, or failed
    bool failed = false; // a read failed
    int line = 1;        // line of the byte at `at`
    int wordline = 1;    // line of the last word handed out

    // Drops the bytes before `keep`, moves the rest to the front and reads more after them;
    // false when no more came.
    bool more(std::size_t keep) {
        if (keep > 0)
            std::memmove(buf.data(), buf.data() + keep, len - keep);
        len -= keep;
        at -= keep;
        bool got = false;
        if (!end && len < dbpiece) {
            std::ptrdiff_t n = src(buf.data() + len, dbpiece - len);
            failed = n < 0;
            end = n <= 0;
            got = n > 0;
            if (got)
                len += std::min(static_cast<std::size_t>(n), dbpiece - len);
        }
        buf[len] = 0;
        return got;
    }

    // Skips whitespace; false at the end of the file.
    bool skipws() {
        for (;;) {
            const char* p = buf.data() + at;
            int feeds = 0;
            for (; kindof(*p) == spacebyte; ++p)
                feeds += *p == '\n';
            line += feeds;
            at = static_cast<std::size_t>(p - buf.data());
            if (at < len)
                return true;
            if (!more(at))
                return false;
        }
    }

    // True when the last word ran to the very end of the file.
    bool atend() const { return at == len && end; }

    // The next word, or false at the end of the file. A word with a NUL is handed out as soon
    // as the NUL is seen; one that outgrows the buffer is read to its end and handed out cut.
    bool next(dbword& w) {
        if (!skipws())
            return false;
        wordline = line;
        std::size_t from = at;
        bool cut = false;
        for (;;) {
            const char* p = buf.data() + at;
            while (kindof(*p) == wordbyte)
                ++p;
            at = static_cast<std::size_t>(p - buf.data());
            if (at < len)
                break;
            cut = cut || (from == 0 && len == dbpiece);
            bool got = more(cut ? len : from);
            from = 0;
            if (!got)
                break;
        }
        // A Ctrl+Z that is the file's last byte ends its text: it is no part of the last word,
        // and no word when it stands alone.
        if (!cut && at == len && end && at > from && buf[at - 1] == ctrlz) {
            buf[--len] = 0;
            at = len;
            if (at == from)
                return false;
        }
        w.nul = at < len && buf[at] == 0;
        w.cut = cut;
        w.text = cut ? std::string_view() : std::string_view(buf.data() + from, at - from);
        return true;
    }
};

bool refuse(dbfault& fault, int line, std::string_view what) {
    fault.line = line;
    fault.what = what;
    return false;
}

constexpr std::string_view nulbyte = "в файле нулевой байт"_w;

// The next word of a shop that has begun; false, with the fault, at the end of the file or
// on a NUL byte (a NUL would cut the text short in its field).
bool shopword(cursor& in, dbword& word, dbfault& fault) {
    if (!in.next(word))
        return refuse(fault, in.wordline, "магазин не закончен: файл кончается до \"***\""_w);
    if (word.nul)
        return refuse(fault, in.wordline, nulbyte);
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
    dbword word;
    if (!shopword(in, word, fault))
        return false;
    if (word.cut || !putfield(field, word.text))
        return refuse(fault, in.wordline, toolong(what, N - 1));
    return true;
}

// Reads the price and the date of the product `p`, its name already read.
bool readproduct(cursor& in, product& p, dbfault& fault) {
    dbword word;
    if (!shopword(in, word, fault))
        return false;
    if (word.cut || !parseprice(word.text, p.price))
        return refuse(fault, in.wordline, "цена не число (нужна запись вида 25.50)"_w);
    return wordinto(in, p.date, "дата"_w, fault);
}

// Reads one shop, its number already read and checked, onto `s`; appends its offers.
bool readshop(cursor& in, shop& s, offerlist& offers, dbfault& fault) {
    if (!wordinto(in, s.city, "название города"_w, fault) ||
        !wordinto(in, s.street, "название улицы"_w, fault) ||
        !wordinto(in, s.house, "номер дома"_w, fault))
        return false;
    dbword word;
    int n = 0;
    for (;;) {
        if (!shopword(in, word, fault))
            return false;
        if (!word.cut && word.text == endmark)
            break;
        if (n == shop_products)
            return refuse(fault, in.wordline, toomany("в магазине"_w, shop_products));
        if (offers.count == offers_max)
            return refuse(fault, in.wordline, toomany("в файле"_w, offers_max));
        product& p = s.items[static_cast<std::size_t>(n)];
        offer& o = offers.at[static_cast<std::size_t>(offers.count)];
        if (word.cut || !putfield(p.name, word.text) || !putfield(o.name, word.text))
            return refuse(fault, in.wordline, toolong("название товара"_w, name_room));
        if (!readproduct(in, p, fault))
            return false;
        o.number = s.number;
        o.price = p.price;
        ++offers.count;
        ++n;
    }
    s.count = n;
    return true;
}

// Reads the shop whose first word, its number, is `word`, onto `sshop`.
bool startshop(cursor& in, const dbword& word, shopstack& sshop, offerlist& offers,
               dbfault& fault) {
    std::int32_t number = 0;
    if (word.nul)
        return refuse(fault, in.wordline, nulbyte);
    if (word.cut || !parseshopno(word.text, number))
        return refuse(fault, in.wordline, "номер магазина не целое число"_w);
    shop& s = sshop.emplace();
    s.number = number;
    return readshop(in, s, offers, fault);
}

// The probe, then every shop: a file with no word, or whose first word runs to the very end,
// holds no shop; a NUL is told even there.
dbread readall(cursor& in, shopstack& sshop, offerlist& offers, dbfault& fault) {
    // The encoding is judged on the file's first piece as a whole, however the source hands
    // it out.
    while (in.more(0)) {
    }
    fault.charset = charsetof({in.buf.data(), in.len}, in.end);
    if (fault.charset != dbcharset::cp1251) {
        fault.line = 0;
        fault.what = charsetname(fault.charset);
        return dbread::refused;
    }
    dbword word;
    if (!in.next(word))
        return dbread::empty;
    if (!word.nul && in.atend())
        return dbread::empty;
    do {
        if (!startshop(in, word, sshop, offers, fault))
            return dbread::refused;
    } while (in.next(word));
    return dbread::loaded;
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

dbread dbload(const dbsource& src, shopstack& sshop, offerlist& offers, dbfault& fault) {
    cursor in{src};
    offers.count = 0;
    dbread r = dbread::failed;
    try {
        r = readall(in, sshop, offers, fault);
    } catch (...) {
        emptystack(sshop);
        offers.count = 0;
        throw;
    }
    if (in.failed)
        r = dbread::failed;
    if (r != dbread::loaded) {
        emptystack(sshop);
        offers.count = 0;
    }
    return r;
}
