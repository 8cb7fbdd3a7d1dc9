// The files room's Windows side, in a scratch folder of Windows' own: files written as the
// host's text (CRLF) and replaced whole, the copy kept byte for byte, the targets refused, the
// temporary files dropped, the filling's lock, the reads and the probes.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/find.h"
#include "files/lock.h"
#include "files/readfile.h"
#include "files/savefile.h"
#include "files/tempfile.h"

namespace {

class winfiles : public testing::Test {
  protected:
    void SetUp() override {
        char tmp[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, tmp), 0u);
        for (unsigned i = GetCurrentProcessId();; ++i) {
            dir = std::string(tmp) + "shopprice-files-" + std::to_string(i);
            if (CreateDirectoryA(dir.c_str(), nullptr))
                break;
            ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        }
    }
    void TearDown() override {
        for (const std::string& n : names()) {
            std::string p = at(n);
            SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(p.c_str()))
                RemoveDirectoryA(p.c_str());
        }
        EXPECT_TRUE(RemoveDirectoryA(dir.c_str()));
    }
    std::string at(const std::string& name) const { return dir + "\\" + name; }
    // The names in the folder, sorted: a temporary file left behind shows here.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h == INVALID_HANDLE_VALUE)
            return all;
        do {
            std::string n = fd.cFileName;
            if (n != "." && n != "..")
                all.push_back(n);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
        std::sort(all.begin(), all.end());
        return all;
    }
    void put(const std::string& name, const std::string& bytes) const {
        HANDLE h =
            CreateFileA(at(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
        CloseHandle(h);
    }
    std::string get(const std::string& name) const {
        std::string bytes;
        return readwhole(at(name).c_str(), bytes) ? bytes : "<unread>";
    }
    DWORD attrs(const std::string& name) const { return GetFileAttributesA(at(name).c_str()); }
    std::string dir;
};

using list = std::vector<std::string>;

TEST_F(winfiles, FilesAreWrittenWithCrlfLineEnds) {
    ASSERT_TRUE(savewhole(at("out.dat"), "header\nline\n\n"));
    EXPECT_EQ(get("out.dat"), "header\r\nline\r\n\r\n");
    // Replaced whole, the old file's attributes kept.
    SetFileAttributesA(at("out.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(savewhole(at("out.dat"), "\nnew"));
    EXPECT_EQ(get("out.dat"), "\r\nnew");
    EXPECT_TRUE(attrs("out.dat") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(), list{"out.dat"});
}

// The copy of the old content is its bytes as they are, whatever its line ends, with its
// attributes; the new content has the host's line ends.
TEST_F(winfiles, TheCopyKeepsTheOldBytesAsTheyAre) {
    put("db.dat", "\n0\r\nold\n***");
    SetFileAttributesA(at("db.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "\n1\nnew\n***"));
    ASSERT_TRUE(savekeep(f, at("db.dat.bak")));
    ASSERT_TRUE(savecommit(f));
    EXPECT_EQ(get("db.dat"), "\r\n1\r\nnew\r\n***");
    EXPECT_EQ(get("db.dat.bak"), "\n0\r\nold\n***");
    EXPECT_TRUE(attrs("db.dat.bak") & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(names(), (list{"db.dat", "db.dat.bak"}));
}

// A read-only target, one that is no file, or one a handle holds open, is a write failure:
// nothing of it changes and no temporary file stays.
TEST_F(winfiles, TargetsThatCannotBeReplacedAreRefused) {
    put("readonly", "old");
    SetFileAttributesA(at("readonly").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(savewhole(at("readonly"), "new"));
    EXPECT_EQ(get("readonly"), "old");
    ASSERT_TRUE(CreateDirectoryA(at("folder").c_str(), nullptr));
    EXPECT_FALSE(savewhole(at("folder"), "new"));
    EXPECT_FALSE(savewhole("NUL", "new"));
    put("open", "old");
    HANDLE h = CreateFileA(at("open").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(savewhole(at("open"), "new"));
    CloseHandle(h);
    EXPECT_EQ(get("open"), "old");
    EXPECT_EQ(names(), (list{"folder", "open", "readonly"}));
}

// The ending events' clean-up removes a temporary file still open; dropping it closes it.
TEST_F(winfiles, TemporaryFilesAreDroppedEvenWhileOpen) {
    savefile f;
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    ASSERT_TRUE(savewrite(f, "half"));
    ASSERT_EQ(names().size(), 1u);
    EXPECT_TRUE(names()[0].starts_with("db.dat.tmp")) << names()[0];
    droptempsnow();
    savedrop(f);
    EXPECT_EQ(names(), list{});
    // A second one goes by savedrop alone, and commits nothing.
    ASSERT_TRUE(savebegin(f, at("db.dat")));
    savedrop(f);
    EXPECT_FALSE(savecommit(f));
    EXPECT_EQ(names(), list{});
}

// One filling at a time: the second lock is refused while the first lives, and the lock leaves
// no file behind. The file itself stays readable and replaceable while locked.
TEST_F(winfiles, OneLockAtATimeAndNothingLeftBehind) {
    put("db.dat", "old\n");
    {
        filelock first, second;
        ASSERT_EQ(lockfile(first, at("db.dat").c_str()), lockstate::held);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::busy);
        EXPECT_EQ(get("db.dat"), "old\n");
        EXPECT_TRUE(savewhole(at("db.dat"), "new\n"));
        unlockfile(first);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::held);
    }
    EXPECT_EQ(names(), list{"db.dat"});
    EXPECT_EQ(get("db.dat"), "new\r\n");
    // A file that has the lock file's name is the lock while held, and is never deleted.
    put("db.dat.lock", "mine");
    {
        filelock first, second;
        ASSERT_EQ(lockfile(first, at("db.dat").c_str()), lockstate::held);
        EXPECT_EQ(lockfile(second, at("db.dat").c_str()), lockstate::busy);
    }
    EXPECT_EQ(get("db.dat.lock"), "mine");
    filelock none;
    EXPECT_EQ(lockfile(none, at("missing\\db.dat").c_str()), lockstate::unsupported);
}

TEST_F(winfiles, FilesAreReadAsTheyAreWholeOrInPieces) {
    put("empty", "");
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    put("big", big);
    readbuf m;
    ASSERT_TRUE(readfile(at("big").c_str(), m));
    EXPECT_EQ(m.bytes(), big);
    EXPECT_EQ(get("empty"), "");
    readsrc f;
    ASSERT_TRUE(readopen(at("big").c_str(), f));
    std::string pieces;
    char buf[4093];
    for (long long n; (n = readpiece(f, buf, sizeof buf)) > 0;)
        pieces.append(buf, static_cast<std::size_t>(n));
    EXPECT_EQ(pieces, big);
    ASSERT_TRUE(CreateDirectoryA(at("folder").c_str(), nullptr));
    for (const std::string& n : {at("missing"), at("folder"), std::string("NUL")}) {
        readbuf none;
        EXPECT_FALSE(readfile(n.c_str(), none)) << n;
        readsrc no;
        EXPECT_FALSE(readopen(n.c_str(), no)) << n;
    }
}

TEST_F(winfiles, ProbesAndTheEmptyFile) {
    put("file", "x");
    ASSERT_TRUE(CreateDirectoryA(at("folder").c_str(), nullptr));
    EXPECT_EQ(find(at("file").c_str()), 1);
    EXPECT_EQ(find(at("folder").c_str()), 0);
    EXPECT_EQ(find(at("missing").c_str()), 0);
    EXPECT_EQ(find("NUL"), 0);
    EXPECT_TRUE(present(at("folder").c_str()));
    EXPECT_FALSE(present(at("missing").c_str()));
    EXPECT_TRUE(makeempty(at("new").c_str()));
    EXPECT_EQ(get("new"), "");
    EXPECT_FALSE(makeempty(at("file").c_str()));
    EXPECT_EQ(get("file"), "x");
}

} // namespace
