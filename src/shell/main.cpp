// The entry point: sets up the console, runs the main menu, and ends every run cleanly.
#include <exception>

#include "console/console.h"
#include "shell/menu.h"
#include "text/codepage.h"

int main() {
    try {
        coninit();
        return mainloop();
    } catch (const inputended&) {
        conquit("\nВвод закончился: работа программы завершена.\n"_w);
        return 1;
    } catch (...) {
        // Nothing may escape to the user; the console puts the terminal back at exit.
        try {
            cyrout("\nВнутренняя ошибка, работа программы прервана\n"_w);
            flushout();
        } catch (...) {
        }
        return 1;
    }
}
