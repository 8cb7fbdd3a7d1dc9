// Replacing a file whole, on either side: the host's text, the old file kept until the commit,
// the backup copy byte for byte, the temporary files dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/scratch.h"
#include "files/host.h"
#include "files/savefile.h"
#include "files/tempfile.h"

namespace {

class Replacing : public scratchtest {};

using names_t = std::vector<std::string>;

TEST_F(Replacing, FilesAreWrittenAsTheHostsTextAndReplacedWhole) {
    ASSERT_TRUE(savewhole(at("out.dat"), "header\nline\n\n"));
    EXPECT_EQ(get("out.dat"), host("header\nline\n\n"));
    ASSERT_TRUE(savewhole(at("out.dat"), "\nnew"));
    EXPECT_EQ(get("out.dat"), host("\nnew"));
    EXPECT_EQ(names(), names_t{"out.dat"});
}

TEST_F(Replacing, UntilCommittedTheOldFileStays) {
    put("db.dat", "old");
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    EXPECT_TRUE(savewrite(f, "half of the new"));
    EXPECT_EQ(get("db.dat"), "old");
    EXPECT_EQ(names().size(), 2u);
    savedrop(f);
    EXPECT_EQ(get("db.dat"), "old");
    EXPECT_EQ(names(), names_t{"db.dat"});
    // A failed step makes the commit refuse and clean up.
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    f.failed = true;
    EXPECT_FALSE(savewrite(f, "more"));
    EXPECT_FALSE(savecommit(f));
    EXPECT_EQ(get("db.dat"), "old");
    EXPECT_EQ(names(), names_t{"db.dat"});
}

// The backup copy of the old content is its bytes as they are, whatever its line ends; the new
// content has the host's line ends.
TEST_F(Replacing, TheBackupKeepsTheOldBytesAsTheyAre) {
    put("db.dat", "\n0\r\nold\n***");
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "\n1\nnew\n***"));
    ASSERT_TRUE(savebackup(f, at("db.dat.bak")));
    ASSERT_TRUE(savecommit(f));
    EXPECT_EQ(get("db.dat"), host("\n1\nnew\n***"));
    EXPECT_EQ(get("db.dat.bak"), "\n0\r\nold\n***");
    EXPECT_EQ(names(), (names_t{"db.dat", "db.dat.bak"}));
}

// The ending signals' clean-up removes a temporary file still open; dropping it closes it.
TEST_F(Replacing, TemporaryFilesAreDroppedEvenWhileOpen) {
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "half"));
    ASSERT_EQ(names().size(), 1u);
    EXPECT_TRUE(names()[0].starts_with("db.dat.tmp")) << names()[0];
    droptempsnow();
    savedrop(f);
    EXPECT_EQ(names(), names_t{});
    // A second one goes by savedrop alone, and commits nothing.
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    savedrop(f);
    EXPECT_FALSE(savecommit(f));
    EXPECT_EQ(names(), names_t{});
}

// A replacement cut short by a failure (memory running out in the data entry, say) is never
// dropped by hand: its record takes the temporary file, and its place in the registry, with it.
TEST_F(Replacing, AnUnfinishedReplacementGoesWithItsRecord) {
    put("db.dat", "old");
    for (int i = 0; i < 3; ++i) { // more than the registry's places
        savefile f;
        ASSERT_TRUE(savebegin(f, at("db.dat"))) << "replacement " << i;
        ASSERT_TRUE(savewrite(f, "half of the new"));
        ASSERT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(get("db.dat"), "old");
    EXPECT_EQ(names(), names_t{"db.dat"});
}

} // namespace
