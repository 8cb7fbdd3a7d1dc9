// The count of shops ahead: a scan of each piece of db.dat for the end marks, carried over
// the pieces' edges, never a walk of its words.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "shopdata/dbread.h"
#include "text/words.h"

namespace {

// How the bytes handed to marksin end: with more to come, at a NUL past which nothing counts,
// or at the file's end.
enum class tail { more, nul, end };

// The end marks in `bytes` that start at `from` or later: "***" with whitespace (or the file's
// start) before it and whitespace after it. At the file's end, the end and a final Ctrl+Z
// count as whitespace too; with more to come, a mark is left to the next piece unless two
// bytes follow it, so that a Ctrl+Z after it is known to be the last byte or not. A mark is
// looked for four bytes on from one just seen: nothing between can have whitespace before it.
long long marksin(std::string_view bytes, std::size_t from, tail t) {
    long long n = 0;
    for (std::size_t at = bytes.find(endmark, from); at != std::string_view::npos;
         at = bytes.find(endmark, at + endmark.size() + 1)) {
        std::size_t after = at + endmark.size();
        if (t == tail::more && after + 1 >= bytes.size())
            break;
        bool before = at == 0 || isspacebyte(bytes[at - 1]);
        bool edge = after == bytes.size()
                        ? t == tail::end
                        : isspacebyte(bytes[after]) || (t == tail::end && bytes[after] == ctrlz &&
                                                        after + 1 == bytes.size());
        n += before && edge;
    }
    return n;
}

} // namespace

long long dbmaxshops(const dbsource& src) {
    // The last bytes of each piece stay in front of the next one, so that a mark that the
    // piece's edge cuts, or whose next two bytes are yet to come, is seen there whole.
    constexpr std::size_t kept = endmark.size() + 2;
    std::vector<char> buf(kept + dbpiece);
    std::size_t keep = 0; // bytes carried over from the piece before
    long long n = 0;
    for (;;) {
        std::ptrdiff_t got = src(buf.data() + keep, dbpiece);
        if (got < 0)
            return -1;
        std::size_t len = keep + std::min(static_cast<std::size_t>(got), dbpiece);
        // No load reaches past a NUL: the bytes end there.
        auto* nul = static_cast<const char*>(std::memchr(buf.data() + keep, 0, len - keep));
        if (nul)
            len = static_cast<std::size_t>(nul - buf.data());
        tail t = nul ? tail::nul : got == 0 ? tail::end : tail::more;
        // The marks that start in the carried bytes but before their last four were counted
        // with the piece before; fewer than `kept` are carried only from the file's start.
        n += marksin({buf.data(), len}, keep < kept ? 0 : keep - (kept - 1), t);
        if (t != tail::more)
            return n;
        keep = std::min(len, kept);
        std::memmove(buf.data(), buf.data() + len - keep, keep);
    }
}
