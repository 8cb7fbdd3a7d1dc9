// The yes/no prompt: its answer line and the keys that switch and confirm the answer.
#include "console/sshowq.h"

#include "console/console.h"
#include "console/keys.h"

namespace {

// The answer line for `answer` (1 Yes, 0 No). "Yes" and "no" keep their columns; only the
// marks move. Kept byte for byte, the "\n\r" of the No line included: scripts match it.
std::string_view answerline(int answer) {
    return answer != 0 ? " << Yes >>    no   \n" : "    Yes    << no >>\n\r";
}

} // namespace

int sshowq(std::string_view question, bool esc) {
    int answer = 1;
    for (;;) {
        clrscr();
        cyrout(question);
        rawout("\n");
        rawout(answerline(answer));
        int key = getkey(true);
        if (key == key_enter)
            return answer;
        if (esc && key == key_esc && keyboard())
            return answer_left;
        if (key == key_up || key == key_left || key == key_right || key == key_down)
            answer = 1 - answer;
    }
}
