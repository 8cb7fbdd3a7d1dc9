// What the viewer shows of out.dat's bytes, read through a window onto them: every word after
// one space, broken into lines at a terminal's width, piece by piece from where a piece starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A window onto bytes read on demand from a file (or anything else): `fill` reads bytes from a
// position on into a buffer and gives how many came, 0 at the end, -1 when the read failed.
struct bytewindow {
    std::function<long long(std::uint64_t at, char* into, std::size_t room)> fill;
    std::size_t room = 65536; // bytes read into buf at a time
    std::string buf;
    std::uint64_t base = 0; // where the bytes in buf start
    bool ended = false;     // buf runs to the end of the bytes
    bool failed = false;    // a read failed: the bytes end there

    // The byte at `at`, or -1 past the end (or past a read that failed).
    int at(std::uint64_t pos) {
        if (pos >= base && pos - base < buf.size())
            return static_cast<unsigned char>(buf[static_cast<std::size_t>(pos - base)]);
        return refill(pos);
    }
    int refill(std::uint64_t pos);

    // The bytes held from `pos` on, read first when `pos` is not held: empty at the end.
    std::string_view from(std::uint64_t pos) {
        if (!(pos >= base && pos - base < buf.size()) && refill(pos) < 0)
            return {};
        auto i = static_cast<std::size_t>(pos - base);
        return {buf.data() + i, buf.size() - i};
    }
};

// A window of `room` bytes onto the bytes of a string, which must outlive it.
bytewindow stringwindow(std::string_view bytes, std::size_t room = 65536);

// The viewer's text at width `cols` (0: one run of words) comes in pieces: a line with its line
// end, or (a word too long to hold at once) a part of a line that ends where a screen row ends.
// A piece holds about `room` bytes at most.
inline constexpr std::size_t viewroom = 16384;

// Appends to `out` (when given) the piece of the viewer's text that starts at byte `at` of the
// window's bytes, and gives where the next piece starts, or `last` after the last piece.
// Pieces start at 0 and where an earlier one said.
std::uint64_t viewpiece(bytewindow& w, std::uint64_t at, int cols, std::string* out,
                        std::uint64_t last, std::size_t room = viewroom);

// What the viewer shows of a file's bytes: every word preceded by one space, and one more
// space when the file ends in whitespace or holds no word. With `cols` (a terminal's width,
// the text starting in its first column) a line end goes before a space and its word that
// would run past the last column, so every line starts with a space and no word is split; a
// word wider than the line stands alone on its lines. With `cols` 0, one run of words. The
// pieces of viewpiece, each of at most `room` bytes, joined.
std::string showtext(std::string_view bytes, int cols = 0, std::size_t room = viewroom);
