// The probes and the empty file, on either side: a regular file is found, a directory or a
// missing one is not, and the empty file is made only where nothing stands.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/scratch.h"
#include "files/find.h"

namespace {

class Probing : public scratchtest {};

TEST_F(Probing, ProbesAndTheEmptyFile) {
    put("file", "x");
    std::filesystem::create_directory(at("folder"));
    EXPECT_EQ(find(at("file").c_str()), 1);
    EXPECT_EQ(find(at("folder").c_str()), 0);
    EXPECT_EQ(find(at("missing").c_str()), 0);
    EXPECT_TRUE(present(at("file").c_str()));
    EXPECT_TRUE(present(at("folder").c_str()));
    EXPECT_FALSE(present(at("missing").c_str()));
    EXPECT_TRUE(makeempty(at("new").c_str()));
    EXPECT_EQ(find(at("new").c_str()), 1);
    EXPECT_EQ(get("new"), "");
    EXPECT_FALSE(makeempty(at("file").c_str()));
    EXPECT_EQ(get("file"), "x");
}

} // namespace
