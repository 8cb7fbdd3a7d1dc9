// Words that once went wrong at the terminal: a negative typed price, a ":" in a product name,
// and prices whose sum lies beyond the largest double.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "e2e/screens.h"

namespace {

// Item 1 on the db.dat at hand, through the size report's pause to the product menu.
bool productmenu(ptyrun& t) {
    return choose(t, 1) && pastpause(t) && see(t, productmenutitle);
}

// The report's question answered Yes, then the viewer's pause.
bool viewreport(ptyrun& t) {
    return answer(t, q_view, true) && pastpause(t);
}

TEST(TypedPrice, ANegativePriceIsRefusedAndAskedAgain) {
    ptyrun t;
    ASSERT_TRUE(choose(t, 2));
    ASSERT_TRUE(answer(t, q_create, true) && answer(t, q_fill, true));
    ASSERT_TRUE(answer(t, q_shop, true));
    ASSERT_TRUE(typeline(t, "город ", "Тверь Мира 7"));
    ASSERT_TRUE(answer(t, q_product, true));
    ASSERT_TRUE(typeline(t, "наименование ", "хлеб"));
    for (const char* bad : {"-5", "-0.01", "-1e-400"}) {
        ASSERT_TRUE(typeline(t, "цена ", bad));
        ASSERT_TRUE(see(t, " цена не может быть меньше нуля, введите её заново\r\n"));
    }
    ASSERT_TRUE(typeline(t, "цена ", "0"));
    ASSERT_TRUE(typeline(t, "день  ", "12 05 2005"));
    ASSERT_TRUE(finish(t));
    EXPECT_EQ(t.readfile("db.dat"), storage("\n0\nТверь\nМира\n7\nхлеб\n0\n12.05.2005\n***"));
}

TEST(ProductLabel, AColonInANameKeepsItsItemWhole) {
    ptyrun t;
    t.writefile("db.dat", storage("\n0\nТверь\nМира\n7\nмолоко:свежее\n50\n1.1.2005\n"
                                  "молоко\n30\n1.1.2005\n***"
                                  "\n1\nТверь\nЛесная\n3\nмолоко:свежее\n40\n1.1.2005\n***"));
    ASSERT_TRUE(productmenu(t));
    ASSERT_TRUE(see(t, "\t\t  молоко.свежее"));
    t.settle();
    // Three items, the chosen one marked, and no help text under them.
    EXPECT_EQ(t.screen(),
              "выберите товар\n\n\t\t<<молоко.свежее>>\n\t\t  молоко\n\t\t  молоко.свежее");
    t.send(k_enter);
    ASSERT_TRUE(viewreport(t));
    // The whole name is the product: both of its offers count, the other name does not.
    EXPECT_EQ(
        t.readfile("out.dat"),
        storage("Данные магазины имеют в наличии товар молоко:свежее превышающий по цене "
                "среднюю 45 по магазинам на 10%: \n"
                "номер магазина 0 находится по адресу:  город Тверь улица Мира дом номер 7 \n"
                "цена продукта составляет 50 и превышает среднюю цену по  магазинам на 5 \n"));
}

TEST(HugePrices, ASumBeyondTheLargestDoubleGivesTheTrueAverage) {
    ptyrun t;
    t.writefile("db.dat", storage("\n0\nТверь\nМира\n1\nхлеб\n1e308\n1.1.2005\n***"
                                  "\n1\nТверь\nМира\n2\nхлеб\n1e308\n1.1.2005\n***"
                                  "\n2\nТверь\nМира\n3\nхлеб\n1\n1.1.2005\n***"));
    ASSERT_TRUE(productmenu(t));
    t.send(k_enter);
    ASSERT_TRUE(viewreport(t));
    const std::string block =
        "цена продукта составляет 1e+308 и превышает среднюю цену по  магазинам на 3.33333e+307 \n";
    EXPECT_EQ(
        t.readfile("out.dat"),
        storage("Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю "
                "6.66667e+307 по магазинам на 10%: \n"
                "номер магазина 1 находится по адресу:  город Тверь улица Мира дом номер 2 \n" +
                block +
                "номер магазина 0 находится по адресу:  город Тверь улица Мира дом номер 1 \n" +
                block));
}

} // namespace
