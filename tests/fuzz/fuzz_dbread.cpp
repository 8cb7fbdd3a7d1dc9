// Arbitrary bytes as db.dat, handed out in pieces: the reader must never overrun a record, a file
// it takes or refuses must leave the records in the state its contract gives, and the pieces
// must not change what it finds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/pieces.h"
#include "shopdata/blocks.h"
#include "shopdata/dbread.h"

namespace {

// Aborts unless the field holds its NUL.
template <std::size_t N> void terminated(const std::array<char, N>& field) {
    if (!std::memchr(field.data(), 0, N))
        std::abort();
}

// Aborts unless the records hold what a load may leave (`ok`: loaded or empty); empties
// `sshop` on the way.
void check(bool ok, shopstack& sshop, const offerlist& offers, const dbfault& fault) {
    if (!ok) {
        // A refusal names a line, or the whole file's other encoding.
        bool whole = fault.charset != dbcharset::cp1251;
        if (!sshop.empty() || offers.count != 0 || (fault.line < 1) != whole || fault.what.empty())
            std::abort();
        return;
    }
    if (offers.count < 0 || offers.count > offers_max)
        std::abort();
    int products = 0;
    for (; !sshop.empty(); sshop.pop()) {
        const shop& s = sshop.top();
        if (s.count < 0 || s.count > shop_products)
            std::abort();
        terminated(s.city);
        terminated(s.street);
        terminated(s.house);
        for (int i = 0; i < s.count; ++i) {
            terminated(s.items[i].name);
            terminated(s.items[i].date);
        }
        products += s.count;
    }
    if (products != offers.count)
        std::abort();
    for (int i = 0; i < offers.count; ++i)
        terminated(offers.at[i].name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file's length chooses the pieces the reader is handed, so that words and line ends
    // fall across their edges.
    std::size_t piece = size % 16 == 0 ? dbpiece : size % 16;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    long long expected = dbmaxshops(piecesof(bytes, piece));
    if (expected < 0)
        std::abort(); // bytes at hand never fail to read
    // The loader makes room for the shops ahead, as counted.
    blockexpect(static_cast<std::size_t>(expected) * sizeof(shop));
    shopstack sshop;
    offerlist offers;
    dbfault fault;
    dbread r = dbload(piecesof(bytes, piece), sshop, offers, fault);
    if (r == dbread::failed || (r == dbread::loaded) == sshop.empty())
        std::abort();
    // The room made ahead is never less than the shops loaded.
    if (sshop.size() > static_cast<std::size_t>(expected))
        std::abort();
    // The same bytes in whole buffers load the same.
    shopstack again;
    offerlist offers2;
    dbfault fault2;
    if (dbload(piecesof(bytes), again, offers2, fault2) != r || again.size() != sshop.size() ||
        offers2.count != offers.count || fault2.line != fault.line || fault2.what != fault.what ||
        fault2.charset != fault.charset)
        std::abort();
    emptystack(again);
    check(r != dbread::refused, sshop, offers, fault);
    return 0;
}
