// The marked item on a terminal: the screens of a list and of the yes/no question with the mark
// in reverse video, where the cursor goes on them and back, the question's letters, and the
// letters that move the mark of the product menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/mainmenu.h"
#include "common/text.h"
#include "console/marks.h"
#include "console/slist.h"
#include "console/sshowq.h"
#include "text/codepage.h"

namespace {

const std::string rev = "\x1b[7m", plain = "\x1b[0m";

} // namespace

TEST(Marks, TheMarkedItemInReverseVideoAndTheCursorOnItsFirstLetter) {
    const std::string items = storage(mainmenuitems()), title = storage(mainmenutitle);
    markedscreen m = slistdraw(title, items, 2, 24, 80, true);
    std::string want = storage(plainmenu(2));
    std::string label = storage(" просмотр задания ");
    want.replace(want.find(label), label.size(), rev + label + plain);
    EXPECT_EQ(m.text, want);
    EXPECT_EQ(m.text.substr(m.mark, 8), storage("просмотр"));
    // Without the reverse video, the screen as a pipe gets it, the mark at the same letter.
    markedscreen p = slistdraw(title, items, 2, 24, 80, false);
    EXPECT_EQ(p.text, storage(plainmenu(2)));
    EXPECT_EQ(p.text.substr(p.mark, 8), storage("просмотр"));
    // A product name without blanks: the cursor on its first letter, right after the mark.
    markedscreen g = slistdraw("T", "хлеб;молоко;"_w, 1, 0, 0, true);
    EXPECT_EQ(g.text, "T\n\n\t\t  \xF5\xEB\xE5\xE1\n\t\t<<" + rev + "\xEC\xEE\xEB\xEE\xEA\xEE" +
                          plain + ">>");
    EXPECT_EQ(g.text.substr(g.mark, 1), "\xEC");
}

TEST(Marks, TheQuestionsMarkedAnswer) {
    struct {
        int answer;
        bool lit;
        std::string line;
        std::string first; // the letter the cursor goes on
    } cases[] = {
        {1, false, " << Yes >>    no   \n", ""},
        {0, false, "    Yes    << no >>\n\r", ""},
        {1, true, " <<" + rev + " Yes " + plain + ">>    no   \n", "Y"},
        {0, true, "    Yes    <<" + rev + " no " + plain + ">>\n\r", "n"},
    };
    for (const auto& c : cases) {
        markedscreen m = sshowqscreen("q?", c.answer, c.lit);
        EXPECT_EQ(m.text, "q?\n" + c.line) << c.answer << c.lit;
        if (c.lit) {
            EXPECT_EQ(m.text.substr(m.mark, 1), c.first);
        }
    }
}

TEST(Marks, TheCursorsWayToTheMarkAndBack) {
    struct {
        std::string screen;
        std::size_t at;
        int cols;
        std::string to, back;
    } cases[] = {
        // Two rows below the mark, its letter in column 19; the end in column 5.
        {"title\n\n\t\t<< a >>\n\t\t  b\n help", 12, 80, "\x1b[2A\x1b[14C", "\n\n\r\x1b[5C"},
        // The mark on the last row, in its first column: no rows to go.
        {"t\nabc", 2, 80, "\x1b[3D", "\x1b[3C"},
        // The answer line: the cursor one row up, back down to the first column below it.
        {"q?\n << Yes >>    no   \n", 7, 80, "\x1b[A\x1b[4C", "\n\r"},
        // Reverse video takes no column.
        {"t\n\t\t<<\x1b[7m x\x1b[0m>>", 11, 80, "\x1b[3D", "\x1b[3C"},
        // A line wrapped at 10 columns: the mark on its second row, the end on its third.
        {"t\n" + std::string(25, 'x'), 2 + 12, 10, "\x1b[A\x1b[3D", "\n\r\x1b[5C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cursorto(c.screen, c.at, c.cols), c.to) << c.screen;
        EXPECT_EQ(cursorback(c.screen, c.at, c.cols), c.back) << c.screen;
    }
}

TEST(Marks, LettersAnswerTheQuestionAtOnce) {
    struct {
        int key;
        bool prefixed;
        int answer;
    } cases[] = {
        {0xE4, false, 1},  {0xC4, false, 1}, {'y', false, 1}, {'Y', false, 1}, // д Д y Y
        {0xED, false, 0},  {0xCD, false, 0}, {'n', false, 0}, {'N', false, 0}, // н Н n N
        {'x', false, -1},  {' ', false, -1}, {13, false, -1}, {27, false, -1},
        {0xEB, false, -1},                  // л: the key д shares on a Latin keyboard
        {'y', true, -1},   {'N', true, -1}, // a two-code key's second code is no letter
    };
    for (const auto& c : cases)
        EXPECT_EQ(sshowqkey(c.key, c.prefixed), c.answer) << c.key;
}

TEST(Marks, TypedLettersMoveTheMarkOfAList) {
    // хлеб, молоко, Хурма, масло, мёд, хлеб белый
    const std::string items = storage("хлеб;молоко;Хурма;масло;мёд;хлеб белый;");
    struct step {
        std::string letters; // typed one by one at `ms`, 100 ms apart
        long long ms;
        int from, to;
    };
    const std::vector<step> cases = {
        {"м", 0, 0, 1},                      // the next item that starts with it
        {"м", 0, 1, 3},                      // from the item after the mark
        {"мм", 0, 1, 4},                     // the same letter again: the next one again
        {"ммм", 0, 1, 1},   {"ма", 0, 0, 3}, // a word typed: the first item that starts with it
        {"мё", 0, 0, 4},    {"Х", 0, 0, 2},  // case ignored
        {"хл", 0, 2, 5},    // from the mark on: хлеб белый after Хурма
        {"хлеб ", 0, 0, 5}, // a blank inside the word
        {"ю", 0, 3, 3},     // no item starts with it: the mark stays
        {"мол", 0, 4, 1},   // wrapping past the last item
        {"zq", 0, 2, 2},
    };
    for (const step& c : cases) {
        typeahead t;
        int at = c.from;
        std::string letters = storage(c.letters);
        for (std::size_t i = 0; i < letters.size(); ++i)
            at = slistjump(items, at, static_cast<unsigned char>(letters[i]),
                           c.ms + 100 * static_cast<long long>(i), t);
        EXPECT_EQ(at, c.to) << c.letters << " from " << c.from;
    }
    // A pause of more than a second starts a new word: "м", then "о" 1.1 s later looks for "о".
    typeahead t;
    int at = slistjump(items, 0, 0xEC, 1000, t); // м
    EXPECT_EQ(at, 1);
    EXPECT_EQ(slistjump(items, at, 0xEE, 2000, t), 1); // within the second: "мо", молоко
    EXPECT_EQ(slistjump(items, 1, 0xEB, 3200, t), 1);  // л alone after a pause: none starts so
    EXPECT_EQ(slistjump(items, 1, 0xF5, 3300, t), 1);  // "лх": none either
}

TEST(Marks, WhichKeysAreLettersOfAList) {
    for (int key : std::vector<int>{'a', 'z', 'A', 'Z', 'h', 'k', 'm', 'p', 0xC0, 0xFF, 0xA8, 0xB8})
        EXPECT_TRUE(jumpletter(key)) << key;
    // The arrows' H, K, M, P move the mark; digits, blanks and controls are no letters.
    for (int key : std::vector<int>{'H', 'K', 'M', 'P', '0', '9', ' ', 13, 27, 0, 0x80, '.', ';'})
        EXPECT_FALSE(jumpletter(key)) << key;
}
