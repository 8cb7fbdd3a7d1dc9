// The report viewer on terminals of several widths, and on a pipe.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/shops.h"
#include "e2e/screens.h"
#include "e2e/scripted.h"

namespace {

// A report of three shops and one word wider than a 40-column line.
std::string report() {
    return std::string(threeshopsbread) + "слово_шире_строки_в_сорок_столбцов_и_ещё_немного \n";
}

// The words of a text, each after one space, in one run: what the viewer shows on a pipe.
std::string run(std::string_view text) {
    std::string shown;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find_first_of(" \n", at);
        end = end == std::string_view::npos ? text.size() : end;
        if (end > at)
            shown.append(" ").append(text.substr(at, end - at));
        at = end + 1;
    }
    return shown + " ";
}

// The viewer on an earlier search's out.dat (see toearlier), up to its line ends and pause.
bool toviewer(ptyrun& t) {
    return toearlier(t, storage(report())) && see(t, "\r\n\r\n\r\n" + std::string(pausetext));
}

TEST(Viewer, BreaksItsRunAtSpacesAtTheTerminalsWidth) {
    for (int cols : {40, 80, 132}) {
        SCOPED_TRACE(std::to_string(cols) + " columns");
        ptyopts o;
        o.cols = cols;
        ptyrun t(o);
        ASSERT_TRUE(toviewer(t));
        std::string screen = t.screen();
        std::string head = yesnotaken(q_view, true) + std::string(earlier);
        std::string tail = "\n\n\n" + std::string(pausetext);
        ASSERT_TRUE(screen.starts_with(head) && screen.ends_with(tail)) << screen;
        std::vector<std::string> lines =
            splitlines(screen.substr(head.size(), screen.size() - head.size() - tail.size()));
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_TRUE(l.starts_with(" ")) << l;
            // Only a word wider than the line may pass its end, and it stands alone.
            if (utf8chars(l) > static_cast<std::size_t>(cols)) {
                EXPECT_EQ(l.find(' ', 1), std::string::npos) << l;
            }
            // Broken no earlier than needed: the next space and word would not have fitted.
            if (i + 1 < lines.size()) {
                std::size_t next = lines[i + 1].find(' ', 1);
                std::string word = lines[i + 1].substr(0, next);
                EXPECT_GT(utf8chars(l) + utf8chars(word), static_cast<std::size_t>(cols)) << l;
            }
            joined += l;
        }
        EXPECT_GE(lines.size(), 3u);
        EXPECT_EQ(joined, run(report()));
    }
}

TEST(Viewer, OnAPipeOneRunAsBefore) {
    scratch d(unprivuid());
    d.writefile("db.dat", "");
    d.writefile("out.dat", storage(report()));
    // Item 1, the pause, Yes to the viewer, the pause, the exit item and its pause.
    scriptopts o;
    o.term = "xterm";
    scriptrun r = runscript(d, "\r \r \x1b[A\r ", o);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.output, run(report()) + "\n\n\n" + std::string(pausetext))) << r.output;
}

} // namespace
