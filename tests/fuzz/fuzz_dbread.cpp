// Arbitrary bytes as db.dat: the reader must never overrun a record, and a file it takes or
// refuses must leave the records in the state its contract gives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "shopdata/blocks.h"
#include "shopdata/dbread.h"

namespace {

// Aborts unless the field holds its NUL.
template <std::size_t N> void terminated(const std::array<char, N>& field) {
    if (!std::memchr(field.data(), 0, N))
        std::abort();
}

// Aborts unless the records hold what a load may leave; empties `sshop` on the way.
void check(bool ok, shopstack& sshop, const offerlist& offers, const dbfault& fault) {
    if (!ok) {
        if (!sshop.empty() || offers.count != 0 || fault.line < 1 || fault.what.empty())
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
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The loader parses only what the probe does not call empty; parsing the rest too costs
    // nothing and reaches more of the reader.
    bool empty = dbempty(bytes);
    std::size_t expected = dbmaxshops(bytes);
    // The loader makes room for the shops ahead, and gives back the bytes the reader is done
    // with: those must come in order and never reach past the file.
    blockexpect(expected * sizeof(shop));
    std::size_t told = 0;
    auto done = [&](std::size_t upto) {
        if (upto < told || upto > size)
            std::abort();
        told = upto;
    };
    shopstack sshop;
    offerlist offers;
    dbfault fault;
    bool ok = dbparse(bytes, sshop, offers, fault, done);
    // A file the probe calls empty holds at most one word: never a whole shop.
    if (empty && !sshop.empty())
        std::abort();
    // The room made ahead is never less than the shops loaded.
    if (sshop.size() > expected)
        std::abort();
    check(ok, sshop, offers, fault);
    return 0;
}
