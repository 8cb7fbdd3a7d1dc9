// The screens the end-to-end tests expect and the ways a user makes them drawn again.
#include "e2e/screens.h"

#include <signal.h>

std::string fromconsole(const ptyrun& t, std::string_view bytes) {
    return decoded(bytes, t.charmap());
}

const std::vector<redrawer>& redrawers() {
    static const std::vector<redrawer> all = {
        {"a resize", [](ptyrun& t) { t.resize(30, 100); }},
        {"Ctrl+Z and a continue",
         [](ptyrun& t) {
             t.send("\x1a");
             t.signal(SIGCONT);
         }},
        {"SIGSTOP and a continue",
         [](ptyrun& t) {
             t.signal(SIGSTOP);
             t.signal(SIGCONT);
         }},
    };
    return all;
}
