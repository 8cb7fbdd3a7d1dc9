// Words that once went wrong at the terminal: a negative typed price, a ":" in a product name,
// and prices whose sum lies beyond the largest double.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "e2e/pty.h"
#include "e2e/screens.h"

namespace {

std::string cp(std::string_view utf8) {
    return fromutf8(utf8, "CP1251");
}

// Waits for `text`, then sends `keys`; false (and a failure naming the text) when it does not
// appear.
bool at(ptyrun& t, std::string_view text, std::string_view keys) {
    if (!t.waitfor(text)) {
        ADD_FAILURE() << "not shown: " << text << "\nscreen:\n" << t.screen();
        return false;
    }
    t.send(keys);
    return true;
}

TEST(TypedPrice, ANegativePriceIsRefusedAndAskedAgain) {
    ptyrun t;
    ASSERT_TRUE(at(t, "главное меню", std::string(k_down) + "\r"));
    ASSERT_TRUE(at(t, "создать файл?", "\r"));
    ASSERT_TRUE(at(t, "хотите приступить к его заполнению?", "\r"));
    ASSERT_TRUE(at(t, "ввести данные?", "\r"));
    ASSERT_TRUE(at(t, "город ", "Тверь Мира 7\r"));
    ASSERT_TRUE(at(t, "ввести описание имеющегося продукта?", "\r"));
    ASSERT_TRUE(at(t, "наименование ", "хлеб\r"));
    for (const char* bad : {"-5", "-0.01", "-1e-400"}) {
        ASSERT_TRUE(at(t, "цена ", std::string(bad) + "\r"));
        ASSERT_TRUE(at(t, " цена не может быть меньше нуля, введите её заново\r\n", ""));
    }
    ASSERT_TRUE(at(t, "цена ", "0\r"));
    ASSERT_TRUE(at(t, "день  ", "12 05 2005\r"));
    ASSERT_TRUE(at(t, "ввести описание имеющегося продукта?", std::string(k_right) + "\r"));
    ASSERT_TRUE(at(t, "ввести данные?", std::string(k_right) + "\r"));
    ASSERT_TRUE(at(t, "нажмите любую клафишу", "x"));
    EXPECT_EQ(t.readfile("db.dat"), cp("\n0\nТверь\nМира\n7\nхлеб\n0\n12.05.2005\n***"));
}

TEST(ProductLabel, AColonInANameKeepsItsItemWhole) {
    ptyrun t;
    t.writefile("db.dat", cp("\n0\nТверь\nМира\n7\nмолоко:свежее\n50\n1.1.2005\n"
                             "молоко\n30\n1.1.2005\n***"
                             "\n1\nТверь\nЛесная\n3\nмолоко:свежее\n40\n1.1.2005\n***"));
    ASSERT_TRUE(at(t, "главное меню", "\r"));
    ASSERT_TRUE(at(t, "Для продолжения", " "));
    ASSERT_TRUE(at(t, "\t\t  молоко.свежее", ""));
    t.settle();
    // Three items, the chosen one marked, and no help text under them.
    EXPECT_EQ(t.screen(),
              "выберите товар\n\n\t\t<<молоко.свежее>>\n\t\t  молоко\n\t\t  молоко.свежее");
    t.send(k_enter);
    ASSERT_TRUE(at(t, "вывести содержимое файла с результатами поиска?", "\r"));
    ASSERT_TRUE(at(t, "Для продолжения", " "));
    // The whole name is the product: both of its offers count, the other name does not.
    EXPECT_EQ(t.readfile("out.dat"),
              cp("Данные магазины имеют в наличии товар молоко:свежее превышающий по цене "
                 "среднюю 45 по магазинам на 10%: \n"
                 "номер магазина 0 находится по адресу:  город Тверь улица Мира дом номер 7 \n"
                 "цена продукта составляет 50 и превышает среднюю цену по  магазинам на 5 \n"));
}

TEST(HugePrices, ASumBeyondTheLargestDoubleGivesTheTrueAverage) {
    ptyrun t;
    t.writefile("db.dat", cp("\n0\nТверь\nМира\n1\nхлеб\n1e308\n1.1.2005\n***"
                             "\n1\nТверь\nМира\n2\nхлеб\n1e308\n1.1.2005\n***"
                             "\n2\nТверь\nМира\n3\nхлеб\n1\n1.1.2005\n***"));
    ASSERT_TRUE(at(t, "главное меню", "\r"));
    ASSERT_TRUE(at(t, "Для продолжения", " "));
    ASSERT_TRUE(at(t, "выберите товар", "\r"));
    ASSERT_TRUE(at(t, "вывести содержимое файла с результатами поиска?", "\r"));
    ASSERT_TRUE(at(t, "Для продолжения", " "));
    const std::string block =
        "цена продукта составляет 1e+308 и превышает среднюю цену по  магазинам на 3.33333e+307 \n";
    EXPECT_EQ(t.readfile("out.dat"),
              cp("Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю "
                 "6.66667e+307 по магазинам на 10%: \n"
                 "номер магазина 1 находится по адресу:  город Тверь улица Мира дом номер 2 \n" +
                 block +
                 "номер магазина 0 находится по адресу:  город Тверь улица Мира дом номер 1 \n" +
                 block));
}

} // namespace
