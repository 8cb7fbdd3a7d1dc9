// The floor of bench/load: only the shop stack's own work, done the plain way. Pushes N shop
// records onto a std::stack<shop>, then copies each top out into a working shop and pops it.
#include <cstdio>
#include <cstdlib>
#include <stack>

#include "shopdata/records.h"

int main(int argc, char** argv) {
    int n = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::stack<shop> sshop;
    shop s;
    for (int i = 0; i < n; ++i) {
        s.number = i;
        s.count = i % 2;
        sshop.push(s);
    }
    shop work;
    long sum = 0;
    while (!sshop.empty()) {
        work = sshop.top();
        // The copy must really happen, as it does before a report reads the working shop.
        asm volatile("" : : "r"(&work) : "memory");
        sshop.pop();
        sum += work.number + work.count;
    }
    std::printf("%ld\n", sum);
}
