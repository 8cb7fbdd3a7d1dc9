// The Wine tests' main: they run only where wine and a cross build are at hand (else ctest
// counts them skipped, status 77, or failed where SHOPPRICE_WINE_REQUIRED is set), all in one
// Wine prefix.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "wine/winerun.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    std::string why = wineunready();
    if (!why.empty()) {
        bool required = std::getenv("SHOPPRICE_WINE_REQUIRED") != nullptr;
        std::fprintf(stderr, "Wine tests %s: %s\n", required ? "cannot run" : "skipped",
                     why.c_str());
        return required ? 1 : 77;
    }
    int status = RUN_ALL_TESTS();
    wineprefixdone();
    return status;
}
