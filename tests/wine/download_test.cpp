// shopprice.exe and the zip as a Windows user downloads them: the manifest and the version
// information read back from the .exe, no time stamp and no symbols in it, the same bytes from
// a second build, and the zip's folder with the program, a CRLF README.txt and the licence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/scratch.h"
#include "e2e/launch.h"
#include "wine/winerun.h"

namespace {

// What `bin` with `args` writes on standard output; its status in `status`.
std::string runout(const std::string& bin, const std::vector<std::string>& args, int& status,
                   const std::string& dir = ".") {
    launchopts o;
    o.bin = bin;
    o.args = args;
    o.env = {"PATH=/usr/bin:/bin", "LC_ALL=C"};
    o.terminal = false;
    o.in = input::keys;
    o.ownerr = true;
    o.dir = dir;
    child c(o);
    status = c.finish(120000);
    return c.output();
}

const std::string binutils = "x86_64-w64-mingw32-";

// The .exe's resources as windres writes them back as a resource script.
TEST(Download, TheManifestAndTheVersionReadBack) {
    std::string exe = winbuilt("shopprice.exe");
    int st = -1;
    std::string rc = runout("/usr/bin/" + binutils + "windres", {"-i", exe, "-O", "rc"}, st);
    ASSERT_EQ(st, 0) << rc;
    const std::string manifest[] = {
        R"(<requestedExecutionLevel level=""asInvoker"")",
        R"(<supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""/>)", // Windows 10 and 11
        R"(<longPathAware xmlns=""http://schemas.microsoft.com/SMI/2016/WindowsSettings"">true<)",
    };
    for (const std::string& m : manifest)
        EXPECT_NE(rc.find(m), std::string::npos) << m << "\n" << rc;
    // The version in both forms: "1, 0, 0, 0" of the numbers and "1.0.0" of the strings.
    std::string v = SHOPPRICE_VERSION, numbers;
    for (char c : v)
        numbers += c == '.' ? std::string(", ") : std::string(1, c);
    const std::string version[] = {
        " FILEVERSION " + numbers + ", 0\n",
        " PRODUCTVERSION " + numbers + ", 0\n",
        "VALUE \"FileVersion\", \"" + v + "\"",
        "VALUE \"ProductVersion\", \"" + v + "\"",
        "VALUE \"FileDescription\", L\"shopprice: ",
        "VALUE \"LegalCopyright\", L\"Copyright (c) 2026 Smirnova Anna Viktorovna",
        "VALUE \"OriginalFilename\", \"shopprice.exe\"",
    };
    for (const std::string& s : version)
        EXPECT_NE(rc.find(s), std::string::npos) << s << "\n" << rc;
}

// No build's time in the PE header, and nothing for a debugger: no symbol table, no debug
// sections.
TEST(Download, NoTimeStampAndNoSymbols) {
    std::string exe = winbuilt("shopprice.exe");
    int st = -1;
    std::string p = runout("/usr/bin/" + binutils + "objdump", {"-p", "-h", exe}, st);
    ASSERT_EQ(st, 0) << p;
    EXPECT_NE(p.find("Time/Date\t\tThu Jan  1 00:00:00 1970\n"), std::string::npos) << p;
    EXPECT_EQ(p.find(".debug_"), std::string::npos) << p;
    std::string t = runout("/usr/bin/" + binutils + "objdump", {"-t", exe}, st);
    EXPECT_NE(t.find("no symbols"), std::string::npos) << t.substr(0, 2000);
}

// A second build of the same sources, in another folder and at another time
// (SHOPPRICE_WIN_BUILD2, as .ci/windows makes it), gives the same bytes.
TEST(Download, TwoBuildsGiveTheSameBytes) {
    const char* other = std::getenv("SHOPPRICE_WIN_BUILD2");
    if (other == nullptr || *other == '\0')
        GTEST_SKIP() << "no second build given (SHOPPRICE_WIN_BUILD2)";
    std::string a = readall(winbuilt("shopprice.exe"));
    std::string b = readall(std::string(other) + "/shopprice.exe");
    ASSERT_GT(a.size(), 0u);
    EXPECT_TRUE(a == b) << "the two builds differ";
}

// The zip unpacks into one folder: the program, README.txt with CRLF line ends (Notepad and
// `type` read it so), Russian and English, and the licence.
TEST(Download, TheZipHoldsTheProgramAWindowsReadmeAndTheLicence) {
    std::string name = "shopprice-" SHOPPRICE_VERSION "-win64";
    std::string zip = winbuilt(name + ".zip");
    if (access(zip.c_str(), R_OK) != 0) {
        if (std::getenv("SHOPPRICE_WINE_REQUIRED") != nullptr)
            FAIL() << zip << " is not built (cmake --build build-win --target winzip)";
        GTEST_SKIP() << zip << " is not built (cmake --build build-win --target winzip)";
    }
    scratch unpacked;
    int st = -1;
    std::string out = runout(CMAKE_COMMAND, {"-E", "tar", "xf", zip}, st, unpacked.dir());
    ASSERT_EQ(st, 0) << out;
    EXPECT_EQ(filesin(unpacked.path(name)),
              (std::vector<std::string>{"LICENSE", "README.txt", "shopprice.exe"}));
    EXPECT_TRUE(unpacked.readfile(name + "/shopprice.exe") == readall(winbuilt("shopprice.exe")))
        << "the zip's shopprice.exe is not the one built";
    std::string readme = unpacked.readfile(name + "/README.txt");
    ASSERT_FALSE(readme.empty());
    std::size_t lf = 0, crlf = 0;
    for (std::size_t i = 0; i < readme.size(); ++i)
        if (readme[i] == '\n') {
            ++lf;
            crlf += i > 0 && readme[i - 1] == '\r';
        }
    EXPECT_GT(lf, 20u);
    EXPECT_EQ(crlf, lf) << "a line ends in LF alone";
    EXPECT_TRUE(readme.starts_with("\xef\xbb\xbf")) << "Notepad takes UTF-8 by its mark";
    const std::string told[] = {"shopprice " SHOPPRICE_VERSION,
                                "db.dat.bak",
                                "copy /y db.dat.bak db.dat",
                                "ren db.dat.bak db.dat",
                                "Program Files",
                                "chcp",
                                "Ctrl+C",
                                "Блокнот",
                                "Notepad",
                                "LICENSE"};
    for (const std::string& s : told)
        EXPECT_NE(readme.find(s), std::string::npos) << s;
}

} // namespace
