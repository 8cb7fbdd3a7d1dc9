// Words that once went wrong at the terminal: a negative typed price and a ":" in a product
// name. (Prices whose sum lies beyond the largest double are in the report's own table.)
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "e2e/screens.h"

namespace {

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
    ASSERT_TRUE(toproducts(t, 2));
    ASSERT_TRUE(see(t, "\t\t  молоко.свежее"));
    t.settle();
    // Three items, the chosen one marked, and no help text under them.
    EXPECT_EQ(t.screen(),
              listscreen(productmenutitle, {"молоко.свежее", "молоко", "молоко.свежее"}, 0));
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

} // namespace
