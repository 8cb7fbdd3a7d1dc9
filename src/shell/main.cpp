// The entry point: sets up the console, runs the main menu, and ends every run cleanly.
#include <exception>

#include "console/console.h"
#include "shell/cmdline.h"
#include "shell/menu.h"
#include "shell/options.h"
#include "text/codepage.h"

int main(int argc, char** argv) {
    guardfds();
    try {
        // The options are answered before the console is set up: they leave the terminal alone.
        if (int status = options(cmdargs(argc, argv, localecoding())); status != options_run) {
            holdwindow();
            return status;
        }
        coninit();
        int status = mainloop();
        flushout(); // a success is told only when its screen was shown
        return status;
    } catch (const inputended&) {
        conquit("\nВвод закончился: работа программы завершена.\n"_w);
        holdwindow();
        return 1;
    } catch (const outputfailed&) {
        conquit("\nНе удалось вывести на экран: работа программы завершена.\n"_w);
        holdwindow();
        return 1;
    } catch (...) {
        // Nothing may escape to the user; the console puts the terminal back at exit. The
        // message goes to the normal screen, where it outlives the run.
        try {
            conleave();
            cyrout("\nВнутренняя ошибка, работа программы прервана\n"_w);
            flushout();
            holdwindow();
        } catch (...) {
        }
        return 1;
    }
}
