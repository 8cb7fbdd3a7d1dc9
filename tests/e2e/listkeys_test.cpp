// The keys of a list as a user presses them: Home, End, PgUp and PgDn in every byte form a
// terminal sends, on a list that fits and on a long product list in a low window.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e/screens.h"

namespace {

// Presses `key` and waits until the program has drawn `draws` frames for it (one a code).
bool press(ptyrun& t, std::string_view key, int draws) {
    int before = t.clears();
    t.send(key);
    for (int i = 0; i < 100 && t.clears() < before + draws; ++i)
        t.settle(50);
    t.settle(50);
    EXPECT_EQ(t.clears() - before, draws) << "frames for the key";
    return t.clears() - before == draws;
}

TEST(ListKeys, EveryByteFormOnAListThatFits) {
    struct tcase {
        const char* name;
        std::string_view bytes;
        int from, to; // the main menu's marked item (0-based) before and after
    };
    const tcase cases[] = {
        {"Home ESC [ H", "\x1b[H", 2, 0},
        {"Home ESC O H", "\x1bOH", 3, 0},
        {"Home ESC [ 1 ~", "\x1b[1~", 1, 0},
        {"Home ESC [ 7 ~", "\x1b[7~", 0, 0},
        {"End ESC [ F", "\x1b[F", 0, 3},
        {"End ESC O F", "\x1bOF", 1, 3},
        {"End ESC [ 4 ~", "\x1b[4~", 2, 3},
        {"End ESC [ 8 ~", "\x1b[8~", 3, 3},
        // A page is the whole list: to its ends, and no further.
        {"PgDn", "\x1b[6~", 0, 3},
        {"PgDn at the end", "\x1b[6~", 3, 3},
        {"PgDn", "\x1b[6~", 1, 3},
        {"PgUp", "\x1b[5~", 3, 0},
        {"PgUp at the start", "\x1b[5~", 0, 0},
        {"PgUp", "\x1b[5~", 2, 0},
        // The arrows still wrap.
        {"Down at the end", k_down, 3, 0},
        {"Up at the start", k_up, 0, 3},
    };
    ptyrun t;
    ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
    int cur = 0;
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.name);
        for (; cur != c.from; cur = (cur + 1) % 4)
            ASSERT_TRUE(press(t, k_down, 2));
        ASSERT_TRUE(press(t, c.bytes, 2));
        EXPECT_EQ(t.screen(), console(t, menuof(t, c.to)));
        cur = c.to;
    }
    // The letters that share the keys' second codes are no jump keys: one frame each, no move.
    for (; cur != 1; cur = (cur + 1) % 4)
        ASSERT_TRUE(press(t, k_down, 2));
    ASSERT_TRUE(press(t, "GOIQ", 4));
    EXPECT_EQ(t.screen(), menuof(t, 1));
}

// The Cyrillic "а" has the code of the two-code keys' prefix (224 in Windows-1251): typed before
// G, O, I or Q it must not act as Home, End, PgUp or PgDn.
TEST(ListKeys, ATypedLetterBeforeGOIQIsNoJumpKey) {
    for (const char* charmap : {"UTF-8", "CP1251"}) {
        SCOPED_TRACE(charmap);
        ptyopts o;
        o.locale = rulocale(charmap);
        ptyrun t(o);
        ASSERT_TRUE(showsexactly(t, menuof(t, 0)));
        ASSERT_TRUE(press(t, k_down, 2));
        for (std::string_view letter : {"G", "O", "I", "Q"}) {
            SCOPED_TRACE(letter);
            // One frame for the letter "а", one for the letter after it; the mark stays.
            ASSERT_TRUE(press(t, console(t, "а") + std::string(letter), 2));
            EXPECT_EQ(fromconsole(t, t.screen()), menuof(t, 1));
        }
        // The keys themselves still jump.
        ASSERT_TRUE(press(t, "\x1b[F", 2));
        EXPECT_EQ(fromconsole(t, t.screen()), menuof(t, 3));
    }
}

// The product menu's screen: which item is marked, and how many items it shows.
struct listview {
    int marked = -1; // 1-based number of the marked item
    int shown = 0;   // item rows, marker lines not counted
    int rows = 0;    // lines of the whole screen
};

listview viewof(const std::string& screen) {
    listview v;
    std::size_t at = 0;
    for (;;) {
        std::size_t end = screen.find('\n', at);
        std::string line = screen.substr(at, end == std::string::npos ? end : end - at);
        // Without the mark's reverse video and the cursor's moves to it.
        for (std::size_t k; (k = line.find('\x1b')) != std::string::npos;)
            line.erase(k, line.find_first_of("ACDm", k) + 1 - k);
        std::erase(line, '\r');
        ++v.rows;
        if (line.starts_with("\t\t") && line != "\t\t  ...") {
            ++v.shown;
            std::size_t digits = line.find_first_of("0123456789");
            if (line.starts_with("\t\t<<") && digits != std::string::npos)
                v.marked = std::stoi(line.substr(digits, 2));
        }
        if (end == std::string::npos)
            return v;
        at = end + 1;
    }
}

// Three shops with 50 products among them, "товар01" to "товар50", in this order.
std::string fiftyproducts() {
    // Appended piece by piece: g++ 12 takes a sum of strings for an overlapping copy.
    std::string db;
    int no = 1, shop = 0;
    for (int count : {20, 20, 10}) {
        db.append("\n").append(std::to_string(shop++)).append("\nТверь\nМира\n7\n");
        for (int i = 0; i < count; ++i, ++no)
            db.append("товар")
                .append(no < 10 ? "0" : "")
                .append(std::to_string(no))
                .append("\n1\n1.1.2005\n");
        db.append("***");
    }
    return db;
}

TEST(ListKeys, FiftyProductsOnATwentyFiveRowTerminal) {
    ptyopts o;
    o.rows = 25;
    ptyrun t(o);
    t.writefile("db.dat", storage(fiftyproducts()));
    ASSERT_TRUE(choose(t, 1));
    ASSERT_TRUE(see(t, "имеет 3 эллемент(ов)"));
    ASSERT_TRUE(pastpause(t));
    ASSERT_TRUE(see(t, litmark("товар01")));
    t.settle();
    listview v = viewof(t.screen());
    ASSERT_EQ(v.marked, 1);
    // PgDn by the items the screen showed, down to the last item and no further; then PgUp
    // back up the same way.
    for (std::string_view key : {"\x1b[6~", "\x1b[5~"}) {
        bool down = key == "\x1b[6~";
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(std::string(down ? "PgDn" : "PgUp") + " from " + std::to_string(v.marked));
            ASSERT_TRUE(press(t, key, 2));
            listview now = viewof(t.screen());
            int want = down ? std::min(v.marked + v.shown, 50) : std::max(v.marked - v.shown, 1);
            EXPECT_EQ(now.marked, want);
            EXPECT_LE(now.rows, 25);
            EXPECT_LT(now.shown, 50);
            v = now;
        }
        EXPECT_EQ(v.marked, down ? 50 : 1);
    }
    // Home and End, and the arrows wrapping at both ends as before.
    struct {
        std::string_view key;
        int to;
    } steps[] = {{"\x1b[F", 50}, {k_down, 1}, {k_up, 50}, {"\x1b[H", 1}, {k_down, 2}};
    for (const auto& s : steps) {
        ASSERT_TRUE(press(t, s.key, 2));
        EXPECT_EQ(viewof(t.screen()).marked, s.to) << s.to;
    }
    // Enter takes the marked product.
    t.send(k_enter);
    ASSERT_TRUE(see(t, q_view));
    EXPECT_NE(t.readfile("out.dat").find(storage("товар товар02 ")), std::string::npos);
}

} // namespace
