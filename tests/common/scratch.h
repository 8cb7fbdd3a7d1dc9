// A test fixture with a scratch directory of its own, made fresh for each test and removed
// after it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/files.h"

class scratchtest : public testing::Test {
  protected:
    void SetUp() override { dir = scratchdir("shopprice-test"); }
    void TearDown() override { EXPECT_TRUE(removetree(dir)); }
    std::string at(const std::string& name) const { return dir + "/" + name; }
    std::string get(const std::string& name) const { return readall(at(name)); }
    // The names in the directory, sorted: a temporary file left behind shows here.
    std::vector<std::string> names() const { return filesin(dir); }
    std::string dir;
};
