// The price report: its threshold, its order and number form, and the product menu's text.
#include "analysis/pricerep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/shops.h"
#include "common/text.h"
#include "text/codepage.h"

namespace {

// Fills small sets of shops and offers in memory, runs the report or the menu text over them and
// compares the result with text put together here. Shops go on a stack and offers into a list in
// load order. A report empties the stack, so each one needs a freshly filled fixture. Reports are
// compared whole where the wording matters; elsewhere the header line is checked by itself and the
// shop blocks are cut down to their three numbers.
struct item {
    std::string_view name;
    double price;
};

// The two are filled together: an offer is tied to its shop by the shop's number alone.
struct fixture {
    shopstack sshop;
    offerlist offers;
};

// Pushes a shop and appends its offers, as loading db.dat does.
void addshop(fixture& f, int number, std::string_view city, std::string_view street,
             std::string_view house, const std::vector<item>& items) {
    shop s;
    s.number = number;
    putfield(s.city, city);
    putfield(s.street, street);
    putfield(s.house, house);
    for (const item& it : items) {
        // Indexed with no check of the room, so a test must not load more items than the arrays
        // hold.
        product& p = s.items[s.count++];
        putfield(p.name, it.name);
        p.price = it.price;
        putfield(p.date, "01.01.2005");
        // A product named twice in one shop gives two offers under the same number; nothing is
        // merged.
        offer& o = f.offers.at[f.offers.count++];
        o.number = number;
        putfield(o.name, it.name);
        o.price = it.price;
    }
    f.sshop.push(s);
}

// One shop per price, all selling `name`; shop numbers follow the order given.
fixture pricesof(std::string_view name, const std::vector<double>& prices) {
    fixture f;
    int n = 0;
    for (double p : prices) {
        addshop(f, n, "Тверь"_w, "Мира"_w, "1", {{name, p}});
        ++n;
    }
    return f;
}

// The entries of a report, without the text around their numbers: "shop price excess".
std::vector<std::string> pricelines(const std::string& text) {
    std::vector<std::string> lines;
    std::string_view shophead = "номер магазина "_w;
    std::string_view head = "цена продукта составляет "_w;
    // These pieces must match the report byte for byte, down to the two spaces before "магазинам",
    // or the numbers are cut in the wrong places.
    std::string_view mid = " и превышает среднюю цену по  магазинам на "_w;
    for (std::size_t at = text.find(shophead); at != std::string::npos;
         at = text.find(shophead, at)) {
        at += shophead.size();
        std::string number = text.substr(at, text.find(' ', at) - at);
        at = text.find(head, at) + head.size();
        // The price line ends in a space and a line feed. What lies before it is price, `mid`,
        // excess: 36 and 5.33333 in shop 2 become "2 36 5.33333".
        std::size_t end = text.find(" \n", at);
        std::string line = text.substr(at, end - at);
        std::size_t m = line.find(mid);
        lines.push_back(number + " " + line.substr(0, m) + " " + line.substr(m + mid.size()));
        // The search goes on behind this block, so two identical blocks give two entries.
        at = end;
    }
    return lines;
}

std::string header(std::string_view name, std::string_view average) {
    return std::string("Данные магазины имеют в наличии товар "_w) + std::string(name) +
           std::string(" превышающий по цене среднюю "_w) + std::string(average) +
           std::string(" по магазинам на 10%: \n"_w);
}

// The three shops in Тверь of the shop file threeshops, as loading it leaves them.
fixture threeshopsintver() {
    fixture f;
    addshop(f, 0, "Тверь"_w, "Садовая"_w, "12а"_w, {{"хлеб"_w, 22}, {"молоко"_w, 40}});
    addshop(f, 1, "Тверь"_w, "Лесная"_w, "3", {{"хлеб"_w, 34}});
    addshop(f, 2, "Тверь"_w, "Мира"_w, "7", {{"хлеб"_w, 36}});
    return f;
}

// The average is (22 + 34 + 36) / 3 = 30.6667 and the threshold 33.7333, so shops 1 and 2 are
// listed and shop 0 is not.
TEST(Report, ThreeShopsInTverByteForByte) {
    fixture f = threeshopsintver();
    EXPECT_EQ(reporttext("хлеб"_w, f.offers, f.sshop), storage(threeshopsbread));
    EXPECT_TRUE(f.sshop.empty());
}

// A single offer is its own average: 40 does not lie above 44, so no shop block follows the
// header.
TEST(Report, SingleOfferGivesHeaderAlone) {
    fixture f = threeshopsintver();
    EXPECT_EQ(reporttext("молоко"_w, f.offers, f.sshop), header("молоко"_w, "40"));
    EXPECT_TRUE(f.sshop.empty());
}

TEST(Report, OnlyPricesAboveTheAverageAndATenthAreListed) {
    // The excess is counted from the average, not from the threshold. For 10, 20, 1, 30 the
    // average is 15.25 and the threshold 16.775; 30 passes and exceeds by 14.75.
    struct tcase {
        const char* what;
        std::vector<double> prices; // shop 0, 1, ... in load order
        const char* average;
        std::vector<std::string> listed; // "shop price excess", most recently loaded first
    };
    // A negative average puts the threshold below itself: -10 gives -11, so both prices of -10 lie
    // above it with an excess of 0. Near the ends of the double range the threshold itself
    // overflows, to plus infinity (nothing listed) or minus infinity (all listed).
    const std::vector<tcase> cases = {
        {"a price equal to the threshold is not listed", {110, 90}, "100", {}},
        {"all at one price", {50, 50, 50}, "50", {}},
        {"all at zero", {0, 0}, "0", {}},
        {"negative prices lie above their threshold", {-10, -10}, "-10", {"1 -10 0", "0 -10 0"}},
        // 0.099 lies above 0.09 + 0.09 / 10 but not above 0.09 * 1.1.
        {"threshold is average plus a tenth", {0.099, 0.081}, "0.09", {"0 0.099 0.009"}},
        {"shops come out in reverse load order",
         {10, 20, 1, 30},
         "15.25",
         {"3 30 14.75", "1 20 4.75"}},
        // Sums beyond the largest double: the average of finite prices stays finite and right,
        // and every shop above it is listed under its number.
        {"a sum that overflows",
         {1e308, 1e308, 1},
         "6.66667e+307",
         {"1 1e+308 3.33333e+307", "0 1e+308 3.33333e+307"}},
        {"a sum that overflows and comes back",
         {1e308, 1e308, -1e308, -1e308, 5},
         "1",
         {"4 5 4", "1 1e+308 1e+308", "0 1e+308 1e+308"}},
        {"a threshold beyond the largest double", {1.7e308, 1.7e308}, "1.7e+308", {}},
        {"a threshold below the lowest double",
         {-1.7e308, -1.7e308},
         "-1.7e+308",
         {"1 -1.7e+308 0", "0 -1.7e+308 0"}},
        {"the largest doubles",
         {1.7976931348623157e308, 1.7976931348623157e308, 1.7976931348623157e308},
         "1.79769e+308",
         {}},
    };
    for (const tcase& c : cases) {
        fixture f = pricesof("x", c.prices);
        std::string text = reporttext("x", f.offers, f.sshop);
        // The + 1 keeps the line feed, which `header` ends with too.
        EXPECT_EQ(text.substr(0, text.find('\n') + 1), header("x", c.average)) << c.what;
        EXPECT_EQ(pricelines(text), c.listed) << c.what;
        EXPECT_TRUE(f.sshop.empty()) << c.what;
    }
}

TEST(Report, ListedShopsComeMostRecentFirstUnderTheirNumbers) {
    fixture f = pricesof("x", {10, 20, 1, 30});
    std::string text = reporttext("x", f.offers, f.sshop);
    // The space after the digit keeps shop 3 from matching a longer number such as 30.
    std::size_t three = text.find("номер магазина 3 "_w);
    std::size_t one = text.find("номер магазина 1 "_w);
    ASSERT_NE(three, std::string::npos);
    ASSERT_NE(one, std::string::npos);
    EXPECT_LT(three, one);
    EXPECT_EQ(text.find("номер магазина 0 "_w), std::string::npos);
    EXPECT_EQ(text.find("номер магазина 2 "_w), std::string::npos);
}

TEST(Report, AShopHoldingTheProductTwiceCountsAndListsItTwice) {
    // Both entries of shop 5 count in the average (100 + 100 + 1) / 3 = 67, and each gets a
    // block of its own; shop 6's other product of a different name is not listed.
    fixture f;
    addshop(f, 5, "Тверь"_w, "Мира"_w, "7", {{"x", 100}, {"y", 1000}, {"x", 100}});
    addshop(f, 6, "Тверь"_w, "Лесная"_w, "3", {{"x", 1}, {"y", 1}});
    std::string text = reporttext("x", f.offers, f.sshop);
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), header("x", "67"));
    EXPECT_EQ(pricelines(text), (std::vector<std::string>{"5 100 33", "5 100 33"}));
    std::string_view block =
        "номер магазина 5 находится по адресу:  город Тверь улица Мира дом номер 7 \n"_w;
    EXPECT_NE(text.find(block), std::string::npos);
    // Starting one byte past the first match makes this pass only when the block stands there a
    // second time.
    EXPECT_NE(text.find(block, text.find(block) + 1), std::string::npos);
}

TEST(Report, NamesDifferingInCaseAreDifferentProducts) {
    fixture f;
    addshop(f, 0, "Тверь"_w, "Мира"_w, "1", {{"Хлеб"_w, 100}});
    addshop(f, 1, "Тверь"_w, "Мира"_w, "2", {{"хлеб"_w, 10}, {"хлеб "_w, 100}});
    std::string text = reporttext("хлеб"_w, f.offers, f.sshop);
    // Only the exact name counts. Were case ignored the average would be 55, and with the trailing
    // space ignored as well, 70.
    EXPECT_EQ(text, header("хлеб"_w, "10"));
}

// Six significant digits, with an exponent from 1e+06 up and below 0.0001. 999999.5 rounds to
// seven digits before the point, so it takes the exponent form.
TEST(Report, NumbersAreWrittenInTheGeneralForm) {
    const std::vector<std::pair<double, std::string>> cases = {
        {35, "35"},
        {12.5, "12.5"},
        {30.666666666666668, "30.6667"},
        {123456, "123456"},
        {1234567, "1.23457e+06"},
        {999999.5, "1e+06"},
        {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"},
        {-2.5, "-2.5"},
        {0, "0"},
        {1e100, "1e+100"},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(fmtg(v), want) << v;
}

// The repeated "хлеб" stays, so an item's place in the menu is its offer's place in the list.
TEST(ProductMenu, EveryOfferInLoadOrderAndOneItemEach) {
    fixture f = threeshopsintver();
    EXPECT_EQ(menutext(f.offers), "хлеб;молоко;хлеб;хлеб;"_w);

    // A ";" inside a name must not split it into two items, nor a ":" cut its label.
    fixture g;
    addshop(g, 0, "a", "b", "c", {{"a;b", 1}, {"c:d:e", 2}, {"f", 3}, {":;", 4}});
    // Each ";" in a name turns into "," and each ":" into ".", so the name ":;" shows as ".,".
    EXPECT_EQ(menutext(g.offers), "a,b;c.d.e;f;.,;");

    fixture none;
    EXPECT_EQ(menutext(none.offers), "");
}

TEST(ProductMenu, HasNoLengthLimit) {
    fixture f;
    std::vector<item> items;
    // The items hold views into these strings, so all names are made before the first item:
    // growing the vector later could leave the views dangling.
    std::vector<std::string> names;
    for (int i = 0; i < 50; ++i)
        names.push_back(std::string(40, 'a') + std::to_string(i));
    for (int s = 0; s < 5; ++s) {
        items.clear();
        for (int i = 0; i < 10; ++i)
            items.push_back({names[s * 10 + i], 1});
        addshop(f, s, "a", "b", "c", items);
    }
    std::string text = menutext(f.offers);
    EXPECT_GT(text.size(), 512u);
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), 50);
    // The last 43 bytes are 40 letters, the two digits of 49 and the closing ";", so the end of
    // the list is not cut off.
    EXPECT_EQ(text.substr(text.size() - 43), names[49] + ";");
}

} // namespace
