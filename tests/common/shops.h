// The shop files the tests are built on, in UTF-8 with "\n" line ends, and the reports they
// give; storage() turns them into the bytes of db.dat and out.dat.
#pragma once

#include <string_view>

// Two shops in Тверь: 0 on Садовая with хлеб 25.5 and молоко 40, 1 on Лесная with хлеб 31.
inline constexpr std::string_view twoshops =
    "\n0\nТверь\nСадовая\n12а\nхлеб\n25.5\n12.05.2005\nмолоко\n40\n13.05.2005\n***"
    "\n1\nТверь\nЛесная\n3\nхлеб\n31\n14.05.2005\n***";

// The report on хлеб in the two shops: no shop lies 10% above the average.
inline constexpr std::string_view twoshopsbread =
    "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 28.25 по "
    "магазинам на 10%: \n";

// One shop in Тверь, 0 on Лесная with хлеб 34, and its report on хлеб: no shop above.
inline constexpr std::string_view oneshop = "\n0\nТверь\nЛесная\n3\nхлеб\n34\n14.05.2005\n***";
inline constexpr std::string_view oneshopbread =
    "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 34 по магазинам на "
    "10%: \n";

// Three shops in Тверь selling хлеб at 22, 34 and 36; the first also sells молоко at 40.
inline constexpr std::string_view threeshops =
    "\n0\nТверь\nСадовая\n12а\nхлеб\n22\n12.05.2005\nмолоко\n40\n13.05.2005\n***"
    "\n1\nТверь\nЛесная\n3\nхлеб\n34\n14.05.2005\n***"
    "\n2\nТверь\nМира\n7\nхлеб\n36\n15.05.2005\n***";

// The report on хлеб in the three shops: the two above the threshold, most recent first.
inline constexpr std::string_view threeshopsbread =
    "Данные магазины имеют в наличии товар хлеб превышающий по цене среднюю 30.6667 по "
    "магазинам на 10%: \n"
    "номер магазина 2 находится по адресу:  город Тверь улица Мира дом номер 7 \n"
    "цена продукта составляет 36 и превышает среднюю цену по  магазинам на 5.33333 \n"
    "номер магазина 1 находится по адресу:  город Тверь улица Лесная дом номер 3 \n"
    "цена продукта составляет 34 и превышает среднюю цену по  магазинам на 3.33333 \n";
