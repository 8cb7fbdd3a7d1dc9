# The price report of the first product of db.dat, computed from the file alone: what item 1
# writes to out.dat when the first item of the product menu is chosen. Run with LC_ALL=C on
# the Windows-1251 file; this program's own texts must be converted to Windows-1251 first.
{
    for (i = 1; i <= NF; i++) {
        w = $i
        if (state == 0) {
            shops++; num[shops] = w; first[shops] = n + 1; state = 1
        } else if (state == 1) {
            city[shops] = w; state = 2
        } else if (state == 2) {
            street[shops] = w; state = 3
        } else if (state == 3) {
            house[shops] = w; state = 4
        } else if (state == 4) {
            if (w == "***") {
                last[shops] = n; state = 0
            } else {
                n++; name[n] = w; state = 5
            }
        } else if (state == 5) {
            price[n] = w + 0; state = 6
        } else {
            state = 4
        }
    }
}
END {
    chosen = name[1]
    for (k = 1; k <= n; k++)
        if (name[k] == chosen) {
            matches++; sum += price[k]
        }
    average = sum / matches
    tenth = average / 10
    threshold = average + tenth
    printf "Данные магазины имеют в наличии товар %s превышающий по цене среднюю %g по магазинам на 10%%: \n", chosen, average
    for (s = shops; s >= 1; s--)
        for (k = first[s]; k <= last[s]; k++)
            if (name[k] == chosen && price[k] > threshold) {
                printf "номер магазина %s находится по адресу:  город %s улица %s дом номер %s \n", num[s], city[s], street[s], house[s]
                printf "цена продукта составляет %g и превышает среднюю цену по  магазинам на %g \n", price[k], price[k] - average
            }
}
