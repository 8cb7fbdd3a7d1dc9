// The command line: --help, --version and usage errors, answered before the console is set up.
#include "shell/options.h"

#include <getopt.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "shell/cmdline.h"
#include "text/codepage.h"
#include "text/words.h"

#ifndef SHOPPRICE_VERSION
#error "SHOPPRICE_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace {

// Only ASCII punctuation: every console encoding the program speaks can show it.
constexpr std::string_view helptext =
    "Использование: shopprice [ПАРАМЕТР]\n"
    "Ищет магазины, в которых выбранный товар стоит более чем на 10% дороже средней\n"
    "цены этого товара по всем магазинам. Работа идёт в меню на весь экран терминала:\n"
    "  1 выполнить программу  - анализ: db.dat, выбор товара, отчёт в out.dat;\n"
    "  2 создать файл         - создать и заполнить db.dat с клавиатуры;\n"
    "  3 просмотр задания     - экран задания;\n"
    "  4 выход                - конец работы.\n"
    "\n"
    "Клавиши: стрелки (или H, K, M, P) перемещают отметку, Home и End ставят её\n"
    "на первый и последний пункт, PgUp и PgDn - на экран выше и ниже; Enter\n"
    "выбирает; слова вводятся в ответ на вопросы и завершаются Enter; после паузы -\n"
    "любая клавиша. При вводе слова Backspace стирает последний знак, Ctrl+U - всю\n"
    "строку, Ctrl+W - последнее слово. Дату можно ввести одним словом: 18.12.2026.\n"
    "У магазина не больше 20 товаров, во всём db.dat - не больше 50.\n"
    "Esc (только в терминале) прерывает заполнение db.dat, предложив сохранить уже\n"
    "введённые магазины (прежнее содержимое db.dat уйдёт в db.dat.bak), возвращает\n"
    "из меню товаров в главное меню без записи out.dat, на вопросе о показе отчёта\n"
    "означает \"no\"; в главном меню ничего не делает. Длинный текст\n"
    "показывается по экранам: любая клавиша - следующий экран, Esc - сразу до конца.\n"
    "\n"
    "Файлы (в текущем каталоге, в кодировке Windows-1251):\n"
    "  db.dat   магазины и их товары\n"
    "  out.dat  отчёт последнего анализа\n"
    "\n"
    "Параметры:\n"
    "  -h, --help     показать эту справку и выйти\n"
    "      --version  показать версию и выйти\n"
    "\n"
    "Код возврата: 0 - обычное завершение; 1 - конец ввода, экран нельзя записать\n"
    "или внутренняя ошибка; 2 - неверный параметр; "_w; // then killedstatus()

constexpr std::string_view licenceline =
    "Copyright (c) 2026 Смирнова Анна Викторовна\nЛицензия MIT.\n"_w;
constexpr std::string_view badarg = "неверный параметр"_w;
constexpr std::string_view seehelp = "справка: shopprice --help"_w;
constexpr std::string_view writefail = "shopprice: не удалось записать на стандартный вывод\n"_w;

// A user's argument as it may be shown: control bytes (an escape among them) become "?".
std::string shown(std::string_view arg) {
    std::string s(arg);
    for (char& c : s)
        if (iscontrol(c))
            c = '?';
    return s;
}

// The one line of a usage error on standard error; the status 2.
int usage(std::string_view arg) {
    coding c = localecoding();
    std::string line =
        "shopprice: " + tocon(badarg, c) + " \"" + shown(arg) + "\"; " + tocon(seehelp, c) + "\n";
    errput(line);
    return 2;
}

// The help or the version on standard output; 1 when it could not be written.
int answer(std::string_view text) {
    coding c = localecoding();
    if (screenput(tocon(text, c)))
        return 0;
    errput(tocon(writefail, c));
    return 1;
}

// Long-only options get values past every short option's character.
constexpr int opt_version = 256;

} // namespace

int options(const std::vector<std::string>& args) {
    // getopt_long takes writable strings: copies of the arguments, for this reading only.
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(copies.size());
    static const option longopts[] = {
        {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, opt_version},
        {nullptr, 0, nullptr, 0},
    };
    opterr = 0; // the usage error is one line of the program's own
    optind = 0; // glibc: start afresh, so the arguments can be read more than once
    int want = 0;
    for (;;) {
        // The argument being read; a cluster such as "-hx" is named whole.
        int at = optind == 0 ? 1 : optind;
        int o = getopt_long(argc, argv.data(), "+h", longopts, nullptr);
        if (o == -1)
            break;
        if (o == '?')
            return usage(args[static_cast<std::size_t>(at)]);
        if (want == 0)
            want = o;
    }
    if (optind < argc)
        return usage(args[static_cast<std::size_t>(optind)]);
    if (want == 'h')
        return answer(std::string(helptext) + std::string(killedstatus()));
    if (want == opt_version)
        return answer(std::string("shopprice " SHOPPRICE_VERSION "\n") + std::string(licenceline));
    return options_run;
}
