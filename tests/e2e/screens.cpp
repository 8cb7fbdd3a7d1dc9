// The screens the end-to-end tests expect and the steps a user takes through them.
#include "e2e/screens.h"

#include <gtest/gtest.h>
#include <signal.h>

std::string yesno(std::string_view question, bool yes) {
    // "Yes" and "no" keep their columns; the No line ends in a lone carriage return.
    return std::string(question) + "\n" +
           (yes ? " << Yes >>    no   \n" : "    Yes    << no >>\n\r");
}

std::string console(const ptyrun& t, std::string_view utf8) {
    return t.charmap() == "UTF-8" ? std::string(utf8) : fromutf8(utf8, t.charmap().c_str());
}

std::string fromconsole(const ptyrun& t, std::string_view bytes) {
    return t.charmap() == "UTF-8" ? std::string(bytes) : toutf8(bytes, t.charmap().c_str());
}

bool see(ptyrun& t, std::string_view utf8, int ms) {
    if (t.waitfor(console(t, utf8), ms))
        return true;
    ADD_FAILURE() << "not shown: " << utf8 << "\nscreen:\n" << fromconsole(t, t.screen());
    return false;
}

bool showsexactly(ptyrun& t, std::string_view utf8, int ms) {
    if (t.waitscreen(console(t, utf8), ms))
        return true;
    ADD_FAILURE() << "wanted the screen:\n" << utf8 << "\nscreen:\n" << fromconsole(t, t.screen());
    return false;
}

bool choose(ptyrun& t, int n) {
    if (!showsexactly(t, mainmenu(0)))
        return false;
    for (int i = 1; i < n; ++i)
        t.send(k_down);
    t.send(k_enter);
    return true;
}

bool answer(ptyrun& t, std::string_view question, bool yes) {
    if (!showsexactly(t, yesno(question, true)))
        return false;
    if (!yes) {
        t.send(k_right);
        if (!showsexactly(t, yesno(question, false)))
            return false;
    }
    t.send(k_enter);
    return true;
}

bool pastpause(ptyrun& t, std::string_view key) {
    if (!see(t, pausetext))
        return false;
    t.send(key);
    return true;
}

bool typeline(ptyrun& t, std::string_view prompt, std::string_view words) {
    if (!see(t, prompt))
        return false;
    t.send(console(t, words) + "\r");
    return true;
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

std::string fillq(const ptyrun& t) {
    return t.readfile("db.dat").empty() ? std::string(q_fill) : q_fillkept;
}

bool startfill(ptyrun& t) {
    return choose(t, 2) && answer(t, fillq(t), true);
}

bool shop(ptyrun& t, std::string_view city, std::string_view street, std::string_view house) {
    return answer(t, q_shop, true) && typeline(t, "город ", city) &&
           typeline(t, "улица ", street) && typeline(t, "номер дома ", house);
}

bool product(ptyrun& t, std::string_view name, std::string_view price, std::string_view day,
             std::string_view month, std::string_view year) {
    return answer(t, q_product, true) && typeline(t, "наименование ", name) &&
           typeline(t, "цена ", price) && typeline(t, "день  ", day) &&
           typeline(t, "месяц ", month) && typeline(t, "год  ", year);
}

bool finish(ptyrun& t) {
    if (!answer(t, q_product, false) || !answer(t, q_shop, false) || !see(t, closing))
        return false;
    t.send("x");
    return true;
}
