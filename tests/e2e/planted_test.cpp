// Links another user planted in a shared sticky directory (mode 1777, as /tmp is): never
// followed, so no file of the person running the program is written through them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/files.h"
#include "common/refused.h"
#include "common/shops.h"
#include "common/text.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

constexpr unsigned root = 0;

// Item 1 when out.dat cannot be written (its message has a pause of its own), and item 2 when
// it ends at its first question's answer (a message, then the pause after the item).
const std::string unwritten = "\r \r \r " + s_leave;
const std::string refused = "\x1b[B\r\r " + s_leave;

// Makes, as the user `uid`, a link at `at` that says `to`: that user runs ln -s.
bool plant(unsigned uid, const std::string& to, const std::string& at) {
    launchopts o{.bin = "/bin/ln",
                 .args = {"-s", "--", to, at},
                 .env = runenv(),
                 .dir = "/",
                 .terminal = false,
                 .in = input::keys,
                 .keys = "", // no input
                 .uid = uid,
                 .setup = nullptr};
    return child(o).finish(10000) == 0;
}

bool islink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

struct link {
    unsigned owner;
    const char* at; // in the shared directory
    std::string to; // "@name": that name in the victim's own directory
};

struct tcase {
    const char* what;
    std::vector<link> links;
    std::string keys;
    const char* told;    // what the run says
    bool asnobody;       // the program runs as the unprivileged user, not as root
    const char* written; // a file the links lead to that must now hold a report; else none
};

// The user's own directory, outside the shared one: a file of theirs, and a name not yet there.
const std::string mine = "mine\n";

TEST(Planted, ALinkAnotherUserPlantedIsNeverFollowed) {
    if (!asroot())
        GTEST_SKIP() << "planting a link as a second user needs root's privilege";
    const unsigned other = unprivuid();
    needuser(other);
    const tcase cases[] = {
        {"out.dat to a file outside",
         {{other, "out.dat", "@victim.txt"}},
         unwritten,
         "не удалось записать файл out.dat",
         false,
         nullptr},
        {"out.dat dangling",
         {{other, "out.dat", "@new.txt"}},
         unwritten,
         "не удалось записать файл out.dat",
         false,
         nullptr},
        {"a chain: our out.dat to a planted hop",
         {{root, "out.dat", "hop"}, {other, "hop", "@victim.txt"}},
         unwritten,
         "не удалось записать файл out.dat",
         false,
         nullptr},
        // Neither read nor written through: the filling is refused before its first question,
        // and the analysis loads nothing of the victim's.
        {"db.dat to a file outside",
         {{other, "db.dat", "@victim.txt"}},
         refused,
         "файл db.dat уже есть, но прочитать его нельзя: это ссылка другого пользователя",
         false,
         nullptr},
        {"db.dat dangling",
         {{other, "db.dat", "@new.txt"}},
         refused,
         "файл db.dat уже есть, но прочитать его нельзя: это ссылка другого пользователя",
         false,
         nullptr},
        {"db.dat read by the analysis",
         {{other, "db.dat", "@victim.txt"}},
         "\r " + s_leave,
         "файл db.dat уже есть, но прочитать его нельзя: это ссылка другого пользователя",
         false,
         nullptr},
        // The program's own backup is replaced as a name: the file it pointed to stays.
        {"db.dat.bak to a file outside",
         {{other, "db.dat.bak", "@victim.txt"}},
         s_mirashop + s_endfill,
         "все данные введены",
         false,
         nullptr},
        // The kernel's rule follows these: the directory owner's link, and the user's own.
        {"the directory owner's out.dat",
         {{root, "out.dat", "report.txt"}},
         s_analyse,
         "Данные магазины имеют",
         true,
         "report.txt"},
        {"the user's own out.dat",
         {{other, "out.dat", "report.txt"}},
         s_analyse,
         "Данные магазины имеют",
         true,
         "report.txt"},
    };
    for (const tcase& c : cases) {
        SCOPED_TRACE(c.what);
        scratch shared(unprivuid()), own(unprivuid());
        // The shared directory is root's; the planter may write in it, as in /tmp.
        privileged(chown(shared.dir().c_str(), root, root) == 0, "chown to root");
        ASSERT_EQ(chmod(shared.dir().c_str(), 01777), 0);
        shared.writefile("db.dat", storage(oneshop));
        own.writefile("victim.txt", mine);
        privileged(chown(own.dir().c_str(), root, root) == 0, "chown to root");
        privileged(chown(own.path("victim.txt").c_str(), root, root) == 0, "chown to root");
        for (const link& l : c.links) {
            std::string to = l.to.starts_with('@') ? own.path(l.to.substr(1)) : l.to;
            if (std::string(l.at) == "db.dat") {
                ASSERT_EQ(unlink(shared.path("db.dat").c_str()), 0);
            }
            ASSERT_TRUE(plant(l.owner, to, shared.path(l.at)));
        }
        scriptopts o;
        o.unprivileged = c.asnobody;
        scriptrun r = runscript(shared, c.keys, o);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(has(r.output, c.told)) << r.output;
        EXPECT_EQ(own.readfile("victim.txt"), mine);
        EXPECT_EQ(own.listdir(), std::vector<std::string>{"victim.txt"}) << "a file made outside";
        if (c.written) {
            EXPECT_EQ(shared.readfile(c.written), storage(oneshopbread));
        }
        for (const link& l : c.links) {
            if (std::string(l.at) != "db.dat.bak") {
                EXPECT_TRUE(islink(shared.path(l.at))) << l.at;
            }
        }
        if (c.links.front().at == std::string("db.dat.bak")) {
            EXPECT_FALSE(islink(shared.path("db.dat.bak")));
            EXPECT_EQ(shared.readfile("db.dat.bak"), storage(oneshop));
            EXPECT_EQ(shared.readfile("db.dat"), storage(mirashop));
        }
        for (const std::string& n : shared.listdir()) {
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << "a temporary file left: " << n;
        }
    }
}

} // namespace
