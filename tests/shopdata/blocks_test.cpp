// The shop stack's blocks: records survive the trip through several blocks, stacks may take
// turns, an emptied stack gives its memory back, and a popped record is out of reach.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "common/resident.h"
#include "shopdata/blocks.h"
#include "shopdata/records.h"

namespace {

// More records than one block holds, so the stack runs over into further blocks.
constexpr int many = 30000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

shop numbered(int i) {
    shop s;
    s.number = i;
    s.count = i % (shop_products + 1);
    putfield(s.city, std::to_string(i));
    s.items[shop_products - 1].price = i;
    return s;
}

// Pops every record, checking that they come back last first, whole.
void drain(shopstack& sshop, int n) {
    for (int i = n - 1; i >= 0; --i) {
        ASSERT_FALSE(sshop.empty());
        const shop& s = sshop.top();
        ASSERT_EQ(s.number, i);
        ASSERT_EQ(s.count, i % (shop_products + 1));
        ASSERT_EQ(fieldtext(s.city), std::to_string(i));
        ASSERT_EQ(s.items[shop_products - 1].price, i);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(&s) % alignof(shop), 0u);
        sshop.pop();
    }
    EXPECT_TRUE(sshop.empty());
}

TEST(Blocks, RecordsComeBackWholeWhateverWasExpected) {
    // Expected exactly, expected too few (the rest goes into blocks of its own), not at all.
    for (int expected : {many, many / 3, 0}) {
        SCOPED_TRACE(expected);
        shopstack sshop;
        if (expected)
            blockexpect(static_cast<std::size_t>(expected) * sizeof(shop));
        for (int i = 0; i < many; ++i)
            sshop.push(numbered(i));
        ASSERT_EQ(sshop.size(), static_cast<std::size_t>(many));
        drain(sshop, many);
    }
}

TEST(Blocks, StacksTakeTurns) {
    shopstack a, b;
    for (int i = 0; i < many; ++i) {
        a.push(numbered(i));
        b.push(numbered(i));
    }
    drain(b, many); // b empties while a stays full
    for (int i = many; i < many + 10; ++i)
        a.push(numbered(i));
    drain(a, many + 10);
}

TEST(Blocks, AnExpectationNoBlockCanHoldIsOnlyAdvice) {
    shopstack sshop;
    blockexpect(~std::size_t(0) / 2);
    for (int i = 0; i < 100; ++i)
        sshop.push(numbered(i));
    drain(sshop, 100);
}

TEST(Blocks, AnEmptiedStackGivesItsMemoryBack) {
    // With the records expected they fill a block of their own; without, they share one
    // with the stack's first record, which stays. The sanitizer keeps its note of the popped
    // records, an eighth of their size, resident.
    const long slack = 8 * 1024 + (sanitized ? long(many * sizeof(shop) / 8 / 1024) : 0);
    for (bool expect : {true, false}) {
        SCOPED_TRACE(expect);
        long before = rsskib();
        ASSERT_GT(before, 0);
        {
            shopstack sshop;
            if (expect)
                blockexpect(static_cast<std::size_t>(many) * sizeof(shop));
            for (int i = 0; i < many; ++i)
                sshop.push(numbered(i));
            EXPECT_GT(rsskib(), before + 30 * 1024); // about 48 MiB of records
            while (!sshop.empty())
                sshop.pop();
            // Emptied, not yet destroyed: a deque keeps room for one record.
            EXPECT_LT(rsskib(), before + slack);
        }
        EXPECT_LT(rsskib(), before + slack);
    }
}

// Emptied, a stack holds what a fresh one holds: no block and no table of the shops it held,
// however many, and load after load.
TEST(Blocks, AnEmptiedStackHoldsWhatAFreshOneHolds) {
    shopstack sshop;
    const std::size_t fresh = blockheld();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        if (round != 1)
            blockexpect(static_cast<std::size_t>(many) * sizeof(shop));
        for (int i = 0; i < many; ++i)
            sshop.push(numbered(i));
        EXPECT_GT(blockheld(), fresh + many * sizeof(shop));
        emptystack(sshop);
        EXPECT_EQ(blockheld(), fresh);
        sshop.push(numbered(0)); // and it takes shops as before
        drain(sshop, 1);
    }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(BlocksDeathTest, ARecordReadAfterItsPopIsReported) {
    shopstack sshop;
    // Enough records that they run on past the small block of the stack's first ones, and
    // the block of the popped one stays mapped.
    for (int i = 0; i < 10; ++i)
        sshop.push(numbered(i));
    const shop* gone = &sshop.top();
    // A deque keeps the room behind its last record for the next push: the second pop gives
    // back the first one's.
    sshop.pop();
    sshop.pop();
    EXPECT_DEATH(
        { std::printf("%d\n", *static_cast<const volatile std::int32_t*>(&gone->number)); },
        "use-after-poison");
}
#endif

} // namespace
