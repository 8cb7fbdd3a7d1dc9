// The blocks behind the shop stack. Records are pushed and popped in stack order, so a block
// fills from its start and empties from its end; what is given back at the end is reused.
#include "shopdata/blocks.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "shopdata/pages.h"

// Under AddressSanitizer what is given back, and a stretch just past what is handed out, are
// poisoned: a record read after its pop, or past the last one, is reported as a use after free
// would be. Only the stretch in use is poisoned, not whole blocks, which would cost a block's
// worth of the sanitizer's bookkeeping for each stack however small.
#if defined(__SANITIZE_ADDRESS__)
#define BLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BLOCKS_ASAN 1
#endif
#endif
#ifdef BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#define POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POISON(p, n) ((void)(p), (void)(n))
#define UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t hugepage = std::size_t(2) << 20; // a block starts on a huge page
constexpr std::size_t smallpage = 4096;
constexpr std::size_t blocksize = std::size_t(32) << 20;
constexpr std::size_t guard = 64 * 1024; // poisoned ahead of the pieces handed out

struct block {
    char* base = nullptr;
    std::size_t size = 0;    // bytes mapped
    std::size_t used = 0;    // bytes handed out from the start, holes included
    std::size_t live = 0;    // pieces not yet given back
    std::size_t high = 0;    // bytes up to which memory may be in use, in whole huge pages
    std::size_t ready = 0;   // bytes up to which memory has been faulted in ahead of use
    std::size_t expect = 0;  // bytes up to which pieces are expected to come
    std::size_t guarded = 0; // bytes up to which memory has been poisoned ahead of use
};

std::vector<block> blocks; // in the order they were mapped; the last one is filled
bool apart = false;        // the next piece goes into a small block of its own
std::size_t tables = 0;    // bytes of the tables of pointers now held

std::size_t roundup(std::size_t n, std::size_t to) {
    return (n + to - 1) / to * to;
}

// Maps a block of at least `bytes` starting on a huge-page boundary, so that the system can
// back it with huge pages where it gives them at all; with `small`, one of just the pages
// `bytes` need. False when it cannot be mapped.
bool newblock(std::size_t bytes, bool small = false) {
    std::size_t size =
        small ? roundup(bytes, smallpage) : std::max(blocksize, roundup(bytes, hugepage));
    if (size < bytes)
        return false; // rounding up wrapped around
    char* base = mappages(size, small ? smallpage : hugepage);
    if (!base && !small && size > roundup(bytes, hugepage)) {
        // Little address space left: a block just as big as asked may still be had.
        size = roundup(bytes, hugepage);
        base = mappages(size, hugepage);
    }
    if (!base)
        return false;
    blocks.push_back({base, size});
    return true;
}

// Room for `bytes` aligned to `align` at the end of the last block.
bool fits(std::size_t bytes, std::size_t align) {
    if (blocks.empty())
        return false;
    const block& b = blocks.back();
    std::size_t at = roundup(b.used, align);
    return at <= b.size && b.size - at >= bytes;
}

// Faults in the pages just ahead of `b.used`: one call for a stretch of pages is far cheaper
// than a fault for every page. Only what is expected, so nothing is touched for nothing.
void faultahead(block& b) {
    if (b.used <= b.ready || b.ready >= b.expect)
        return;
    std::size_t to = roundup(std::min(b.expect, std::max(b.used, b.ready + hugepage)), smallpage);
    faultin(b.base + b.ready, to - b.ready);
    b.ready = to;
}

} // namespace

void blockexpect(std::size_t bytes) {
    if (!fits(bytes, 1) && !newblock(bytes))
        return;
    block& b = blocks.back();
    // Only whole huge pages that will surely be filled: a huge page at the end, filled in
    // part, would hold up to 2 MiB for nothing. Advice only; without huge pages all works
    // the same.
    std::size_t from = roundup(b.used, hugepage);
    std::size_t to = (b.used + bytes) / hugepage * hugepage;
    if (from < to)
        adviseuse(b.base + from, to - from);
    b.ready = roundup(b.used, smallpage);
    b.expect = b.used + bytes;
}

void* blockget(std::size_t bytes, std::size_t align) {
    // A stack takes its first record's room when it is made, before anything is loaded: the
    // first block of all is only that big, so that a run starts in little address space and
    // an emptied stack holds no large block.
    bool alone = std::exchange(apart, false);
    if ((alone || !fits(bytes, align)) &&
        !newblock(bytes, (alone || blocks.empty()) && align <= smallpage))
        throw std::bad_alloc();
    block& b = blocks.back();
    char* p = b.base + roundup(b.used, align);
    b.used = static_cast<std::size_t>(p - b.base) + bytes;
    faultahead(b);
    if (b.used + guard > b.guarded) {
        std::size_t to = std::min(b.size, roundup(b.used + guard, guard));
        POISON(b.base + b.guarded, to - b.guarded);
        b.guarded = to;
    }
    b.high = std::max(b.high, std::min(b.size, roundup(b.used, hugepage)));
    ++b.live;
    UNPOISON(p, bytes);
    return p;
}

void blockput(void* p, std::size_t bytes) {
    char* c = static_cast<char*>(p);
    for (std::size_t i = blocks.size(); i-- > 0;) {
        block& b = blocks[i];
        if (c < b.base || c >= b.base + b.size)
            continue;
        POISON(c, bytes);
        if (c + bytes == b.base + b.used) {
            b.used -= bytes;
            // Whole huge pages behind the end go back to the system as the stack shrinks.
            std::size_t keep = roundup(b.used, hugepage);
            if (keep + hugepage <= b.high) {
                giveback(b.base + keep, b.high - keep);
                b.high = keep;
                b.ready = std::min(b.ready, keep);
            }
        }
        if (--b.live == 0) {
            UNPOISON(b.base, b.guarded);
            unmappages(b.base, b.size);
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

blockapart::blockapart() {
    apart = true;
}

blockapart::~blockapart() {
    apart = false;
}

void* tableget(std::size_t bytes) {
    void* p = ::operator new(bytes);
    tables += bytes;
    return p;
}

void tableput(void* p, std::size_t bytes) {
    ::operator delete(p);
    tables -= bytes;
}

std::size_t blockheld() {
    std::size_t n = tables;
    for (const block& b : blocks)
        n += b.size;
    return n;
}
