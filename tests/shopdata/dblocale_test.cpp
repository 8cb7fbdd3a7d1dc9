// The db.dat reader under a locale whose decimal point is ",": a glibc Russian locale, made
// for the test (so not in the Windows cross build).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "common/locale.h"
#include "common/scratch.h"
#include "shopdata/dbcases.h"

namespace {

// A Russian locale writes "," as its decimal point; the reader must not follow it.
TEST(Reader, NumberWordsIgnoreARussianLocale) {
    scratch locales;
    std::string name = rulocale(locales.dir(), "UTF-8");
    setenv("LOCPATH", locales.dir().c_str(), 1);
    if (name.empty() || !std::setlocale(LC_ALL, name.c_str())) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "no Russian locale could be made";
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(std::atof("25,5"), 25.5); // the locale truly reads ","
    checknumbers();
    loaded r = load("0 c s h p 25.5 d *** 1 c s h q 25,50 d ***");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault.line, 1);
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

} // namespace
