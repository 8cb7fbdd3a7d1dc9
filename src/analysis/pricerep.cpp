// The price report: the product menu, the average price of the chosen product over all its
// offers, the threshold a tenth above it, and out.dat with every shop entry above that.
#include "analysis/pricerep.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "console/console.h"
#include "console/slist.h"
#include "files/savefile.h"
#include "text/codepage.h"

std::string fmtg(double v) {
    // to_chars works in the C forms whatever the locale, so a Russian locale's ","
    // never reaches out.dat.
    std::array<char, 32> buf{};
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::general, 6);
    return std::string(buf.data(), r.ptr);
}

std::string menutext(const offerlist& offers) {
    std::string text;
    for (int i = 0; i < offers.count; ++i) {
        std::string_view name = fieldtext(offers.at[static_cast<std::size_t>(i)].name);
        // A ";" would end the item early and shift every item after it, and a ":" would cut
        // the label and make the rest a help text: each is shown as its lower half.
        for (char c : name)
            text += c == ';' ? ',' : c == ':' ? '.' : c;
        text += ';';
    }
    return text;
}

namespace {

// The two lines written for one product entry above the threshold. Their words and spaces,
// the two spaces of "по  магазинам" and the space before each line end included, are what
// readers of out.dat match: kept byte for byte.
std::string entrylines(const shop& s, double price, double excess) {
    std::string b;
    b += "номер магазина "_w;
    b += std::to_string(s.number);
    b += " находится по адресу: "_w;
    b += " город "_w;
    b += fieldtext(s.city);
    b += " улица "_w;
    b += fieldtext(s.street);
    b += " дом номер "_w;
    b += fieldtext(s.house);
    b += " \n";
    b += "цена продукта составляет "_w;
    b += fmtg(price);
    b += " и превышает среднюю цену по  магазинам на "_w;
    b += fmtg(excess);
    b += " \n";
    return b;
}

// The average price of the offers named `name`, of which there is at least one. The plain sum
// is kept whenever it is finite, so ordinary prices give the same bits as ever; only a sum
// that overflows is done again on the prices scaled down by a power of two at least their
// largest magnitude, which is exact and brings every term to at most 1.
double averageof(std::string_view name, const offerlist& offers) {
    std::int32_t matches = 0;
    double sum = 0;
    double largest = 0;
    for (int i = 0; i < offers.count; ++i)
        if (fieldtext(offers.at[static_cast<std::size_t>(i)].name) == name) {
            ++matches;
            sum = sum + offers.at[static_cast<std::size_t>(i)].price;
            largest = std::max(largest, std::fabs(offers.at[static_cast<std::size_t>(i)].price));
        }
    if (std::isfinite(sum))
        return sum / matches;
    int exp = 0;
    std::frexp(largest, &exp); // largest < 2^exp
    double scaled = 0;
    for (int i = 0; i < offers.count; ++i)
        if (fieldtext(offers.at[static_cast<std::size_t>(i)].name) == name)
            scaled = scaled + std::ldexp(offers.at[static_cast<std::size_t>(i)].price, -exp);
    // A mean lies within its prices; the clamp keeps a last-bit rounding from passing the
    // largest double.
    return std::clamp(std::ldexp(scaled / matches, exp), -largest, largest);
}

} // namespace

std::string reporttext(std::string_view name, const offerlist& offers, shopstack& sshop) {
    double average = averageof(name, offers);
    double tenth = average / 10;
    // Not average * 1.1: that can differ in the last bit and list a shop exactly at the line.
    // Past the largest double, average + tenth becomes an infinity of its sign, and every
    // finite price compares with that as with the true threshold.
    double threshold = average + tenth;

    std::string text;
    text += "Данные магазины имеют в наличии товар "_w;
    text += name;
    text += " превышающий по цене среднюю "_w;
    text += fmtg(average);
    text += " по магазинам на 10%: \n"_w;

    while (!sshop.empty()) {
        // The top is read where it lies and popped once it is done with: copying a whole shop
        // record (sizeof(shop), twenty products and the address) would cost more than reading
        // it.
        const shop& work = sshop.top();
        for (int j = 0; j < work.count && j < shop_products; ++j) {
            const product& p = work.items[static_cast<std::size_t>(j)];
            if (fieldtext(p.name) == name && p.price > threshold) {
                double excess = p.price - average;
                text += entrylines(work, p.price, excess);
            }
        }
        sshop.pop();
    }
    return text;
}

reported pricerep(shopstack& sshop, const offerlist& offers) {
    if (offers.count == 0) {
        emptystack(sshop);
        cyrout("в магазинах нет ни одного товара, выбирать не из чего\n"_w);
        conpause();
        return reported::unwritten;
    }
    int p = slist("выберите товар"_w, menutext(offers), true, true);
    if (p == 0) {
        emptystack(sshop);
        return reported::left;
    }
    // The whole name, not its menu label, which may have a ";" replaced or a help text cut.
    std::string name(fieldtext(offers.at[static_cast<std::size_t>(p - 1)].name));
    std::string text = reporttext(name, offers, sshop);
    emptystack(sshop); // popped, it still holds its table of pointers, a word a shop
    fault why = fault::none;
    if (savewhole("out.dat", text, &why))
        return reported::written;
    rawout("\n\n");
    cyrout("не удалось записать файл out.dat, результаты поиска не сохранены\n"_w);
    cyrout(faulttext(why));
    conpause();
    return reported::unwritten;
}
