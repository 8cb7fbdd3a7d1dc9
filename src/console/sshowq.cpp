// The yes/no prompt: its answer line and the keys that switch and confirm the answer.
#include "console/sshowq.h"

#include "console/console.h"
#include "console/keys.h"
#include "console/marks.h"
#include "console/rows.h"
#include "console/sequences.h"

namespace {

// The answer line for `answer` (1 Yes, 0 No). "Yes" and "no" keep their columns; only the
// marks move. Kept byte for byte, the "\n\r" of the No line included: scripts match it.
std::string_view answerline(int answer) {
    return answer != 0 ? " << Yes >>    no   \n" : "    Yes    << no >>\n\r";
}

// The answers' letters in Windows-1251, either case: д, y for Yes; н, n for No.
constexpr unsigned char yesletters[] = {0xE4, 0xC4, 'y', 'Y'};
constexpr unsigned char noletters[] = {0xED, 0xCD, 'n', 'N'};

bool oneof(int key, const unsigned char (&letters)[4]) {
    for (unsigned char l : letters)
        if (key == l)
            return true;
    return false;
}

} // namespace

markedscreen sshowqscreen(std::string_view question, int answer, bool lit) {
    markedscreen m;
    m.text = std::string(question) + "\n";
    std::string_view line = answerline(answer);
    if (!lit) {
        m.text += line;
        return m;
    }
    // The marked answer in reverse video between its marks, the cursor on its first letter.
    std::size_t open = line.find("<<") + 2, close = line.find(">>");
    m.text += line.substr(0, open);
    m.mark = m.text.size() + seq_reverse.size() + 1;
    m.text += reversed(line.substr(open, close - open));
    m.text += line.substr(close);
    return m;
}

int sshowqkey(int key, bool prefixed) {
    if (prefixed)
        return -1;
    if (oneof(key, yesletters))
        return 1;
    if (oneof(key, noletters))
        return 0;
    return -1;
}

int sshowq(std::string_view question, bool esc) {
    int answer = 1;
    bool lit = conscreen();
    bool prefixed = false; // the last code was the first of a two-code key
    for (;;) {
        clrscr();
        markedscreen m = sshowqscreen(question, answer, lit);
        seqout(m.text);
        termsize w = windowsize();
        bool placed = lit && (w.rows <= 0 || textrows(m.text, w.cols) <= w.rows);
        if (placed)
            moveout(cursorto(m.text, m.mark, w.cols));
        int key = getkey(true);
        if (key == key_redraw)
            continue;
        // Enter takes the marked answer, a letter its own at once, Esc leaves where it may.
        int letter = keyboard() ? sshowqkey(key, prefixed || keyfollows()) : -1;
        bool left = esc && key == key_esc && keyboard();
        if (key == key_enter || letter >= 0 || left) {
            if (placed)
                moveout(cursorback(m.text, m.mark, w.cols));
            return left ? answer_left : key == key_enter ? answer : letter;
        }
        if (key == key_up || key == key_left || key == key_right || key == key_down)
            answer = 1 - answer;
        prefixed = (key == key_prefix || key == key_fprefix) && keyfollows();
    }
}
