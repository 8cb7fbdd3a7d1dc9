// The viewer's text, piece by piece, from a window onto out.dat's bytes.
#include "analysis/viewtext.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/words.h"

namespace {

bool isword(int b) {
    return b >= 0 && !isspacebyte(static_cast<char>(b));
}

// The whitespace bytes, looked up rather than compared in the loops over every byte.
constexpr auto spacetable = [] {
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b)
        t[static_cast<std::size_t>(b)] = isspacebyte(static_cast<char>(b));
    return t;
}();

bool space(char c) {
    return spacetable[static_cast<unsigned char>(c)];
}

// The first position from `at` on that holds no whitespace (or the end).
std::uint64_t skipspaces(bytewindow& w, std::uint64_t at) {
    for (;;) {
        std::string_view held = w.from(at);
        std::size_t i = 0;
        while (i < held.size() && space(held[i]))
            ++i;
        at += i;
        if (i < held.size() || held.empty())
            return at;
    }
}

// The end of the word that starts at `at`, or `at` + `most` when it runs on past that.
std::uint64_t wordends(bytewindow& w, std::uint64_t at, std::size_t most) {
    std::uint64_t limit = at + most;
    for (;;) {
        std::string_view held = w.from(at);
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(held.size(), limit - at));
        std::size_t i = 0;
        while (i < n && !space(held[i]))
            ++i;
        at += i;
        if (i < n || held.empty() || at == limit)
            return at;
    }
}

// The next word from `p` on when the window holds it and the byte after it: where it starts
// and ends (at most `most` bytes on), and that byte. False when the window ends first.
bool held(bytewindow& w, std::uint64_t p, std::size_t most, std::uint64_t& q, std::uint64_t& end,
          int& after) {
    std::string_view h = w.from(p);
    std::size_t i = 0;
    while (i < h.size() && space(h[i]))
        ++i;
    std::size_t j = i, limit = std::min(h.size(), i + most);
    while (j < limit && !space(h[j]))
        ++j;
    if (j >= h.size())
        return false;
    q = p + i;
    end = p + j;
    after = static_cast<unsigned char>(h[j]);
    return true;
}

// Appends the bytes [from, to) of the window to `out`.
void copyout(bytewindow& w, std::uint64_t from, std::uint64_t to, std::string* out) {
    while (out && from < to) {
        std::string_view held = w.from(from);
        if (held.empty())
            return;
        held = held.substr(
            0, static_cast<std::size_t>(std::min<std::uint64_t>(held.size(), to - from)));
        out->append(held);
        from += held.size();
    }
}

} // namespace

int bytewindow::refill(std::uint64_t pos) {
    if (failed || (ended && pos >= base + buf.size()))
        return -1;
    // Read from a little before `pos`, as a word's start is often looked at again.
    std::uint64_t back = room / 4;
    std::uint64_t from = pos > back ? pos - back : 0;
    ended = false;
    buf.resize(std::max<std::size_t>(room, 1));
    std::size_t got = 0;
    while (got < buf.size()) {
        long long n = fill(from + got, buf.data() + got, buf.size() - got);
        if (n < 0)
            failed = true;
        if (n <= 0) {
            ended = true;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    buf.resize(got);
    base = from;
    if (pos - base < buf.size())
        return static_cast<unsigned char>(buf[static_cast<std::size_t>(pos - base)]);
    return -1;
}

bytewindow stringwindow(std::string_view bytes, std::size_t room) {
    bytewindow w;
    w.room = room;
    w.fill = [bytes](std::uint64_t at, char* into, std::size_t most) -> long long {
        if (at >= bytes.size())
            return 0;
        std::size_t n = std::min(most, bytes.size() - static_cast<std::size_t>(at));
        std::memcpy(into, bytes.data() + at, n);
        return static_cast<long long>(n);
    };
    return w;
}

std::uint64_t viewpiece(bytewindow& w, std::uint64_t at, int cols, std::string* out,
                        std::uint64_t last, std::size_t room) {
    // A long word is cut where a screen row ends, so that its rows look as the terminal would
    // have wrapped it.
    std::size_t width = cols > 0 ? static_cast<std::size_t>(cols) : 0;
    std::size_t most =
        width > 0 ? std::max(width, room / width * width) : std::max<std::size_t>(room, 2);
    // The rest of a word cut at the end of the piece before.
    if (at > 0 && isword(w.at(at - 1)) && isword(w.at(at))) {
        std::uint64_t end = wordends(w, at, most);
        copyout(w, at, end, out);
        int after = w.at(end);
        if (after < 0)
            return last; // the word runs to the end of the bytes
        if (isword(after) || width == 0)
            return end; // cut again, or no lines: the next piece goes on
        if (out)
            out->push_back('\n'); // nothing more fits on the line of a word that long
        return end;
    }
    // One pass per word, as a stream read loop runs: a pass that finds only whitespace up to the
    // end still writes its space, and a word that runs to the very end ends the text with it.
    // Words the bytes already hold one space apart are copied as one run.
    std::size_t col = 0;
    std::uint64_t runfrom = 0, runto = 0; // bytes to copy as they stand, not yet copied
    auto flush = [&] {
        copyout(w, runfrom, runto, out);
        runfrom = runto;
    };
    for (std::uint64_t p = at;;) {
        std::uint64_t q = 0, end = 0;
        int after = 0; // the byte after the word, -1 at the end
        if (!held(w, p, most, q, end, after)) {
            q = skipspaces(w, p);
            end = wordends(w, q, most);
            after = w.at(end);
        }
        bool cut = isword(after); // the word runs on past what a piece holds
        std::size_t need = 1 + static_cast<std::size_t>(end - q);
        bool breaks = width > 0 ? col + need > width : col + need > most;
        if (col > 0 && (breaks || cut)) {
            flush();
            if (out && width > 0)
                out->push_back('\n');
            return p;
        }
        if (cut) { // a word longer than a piece: the first rows of it, the space among them
            flush();
            if (out)
                out->push_back(' ');
            copyout(w, q, end - 1, out);
            return end - 1;
        }
        if (runfrom < runto && q == runto + 1 && w.at(runto) == ' ') {
            runto = end; // the space and the word, as the bytes hold them
        } else {
            flush();
            if (q > 0 && w.at(q - 1) == ' ') {
                runfrom = q - 1;
            } else {
                if (out)
                    out->push_back(' ');
                runfrom = q;
            }
            runto = end;
        }
        col += need;
        if (end == q || after < 0) {
            flush();
            return last; // the final space, or a word that runs to the end
        }
        p = end;
    }
}

std::string showtext(std::string_view bytes, int cols, std::size_t room) {
    bytewindow w = stringwindow(bytes);
    std::string out;
    for (std::uint64_t at = 0; at != UINT64_MAX;)
        at = viewpiece(w, at, cols, &out, UINT64_MAX, room);
    return out;
}
