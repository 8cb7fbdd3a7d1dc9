// The registry of unfinished temporary files: two places at once, each forgotten on its own,
// and every file still registered removed by the clean-up of the ways out.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/tempfile.h"

namespace {

class Tempfile : public scratchtest {
  protected:
    void make(const std::string& name) const { std::ofstream(at(name)) << name; }
};

using names_t = std::vector<std::string>;

TEST_F(Tempfile, BothPlacesAreCleanedUpAndAForgottenFileStays) {
    make("new.tmp");
    make("copy.tmp");
    make("third.tmp");
    int fill = registertemp(at("new.tmp").c_str());
    int copy = registertemp(at("copy.tmp").c_str());
    EXPECT_GE(fill, 0);
    EXPECT_GE(copy, 0);
    EXPECT_NE(fill, copy);
    EXPECT_EQ(registertemp(at("third.tmp").c_str()), -1); // no third place
    forgettemp(copy);                                     // renamed into place, say
    droptemps();
    EXPECT_EQ(names(), (names_t{"copy.tmp", "third.tmp"}));
    // Both places are free again.
    fill = registertemp(at("copy.tmp").c_str());
    copy = registertemp(at("third.tmp").c_str());
    EXPECT_GE(fill, 0);
    EXPECT_GE(copy, 0);
    droptemps();
    EXPECT_EQ(names(), names_t{});
    forgettemp(-1); // nothing registered there: nothing happens
}

TEST_F(Tempfile, ANameTooLongIsNotKept) {
    EXPECT_EQ(registertemp(std::string(5000, 'x').c_str()), -1);
    make("kept.tmp");
    int place = registertemp(at("kept.tmp").c_str());
    EXPECT_GE(place, 0);
    forgettemp(place);
    droptemps();
    EXPECT_EQ(names(), names_t{"kept.tmp"});
}

} // namespace
