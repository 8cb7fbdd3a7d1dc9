// The shop stack's storage: records carved in order from large blocks of memory mapped for
// them (marked for huge pages), each block given back to the system once its last record is
// gone. One thread only, like the rest of the program.
#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

// About `bytes` are about to be taken in a row: they are to come from one block, on huge
// pages where the system gives them. Advice only: when no such block can be had, records
// still come as they are asked for.
void blockexpect(std::size_t bytes);

// `bytes` aligned to `align` from the current block, or a new one; throws std::bad_alloc when
// none can be had.
void* blockget(std::size_t bytes, std::size_t align);

// Gives back what blockget handed out; a block with nothing left in it is unmapped.
void blockput(void* p, std::size_t bytes);

// While one lives, the next piece blockget hands out comes from a small block of its own: a
// fresh stack's first record, made while the stack it replaces still holds its own, so that
// the old one's block can go back whole when that is dropped.
struct blockapart {
    blockapart();
    ~blockapart();
    blockapart(const blockapart&) = delete;
    blockapart& operator=(const blockapart&) = delete;
};

// Room for a container's table of pointers to its records (a deque's map), and its return.
void* tableget(std::size_t bytes);
void tableput(void* p, std::size_t bytes);

// The bytes the stacks hold from the system now: the blocks mapped and the tables.
std::size_t blockheld();

// An allocator for a container of records. The records themselves go into the blocks; a
// container's table of pointers to them (a deque's map) is an ordinary allocation, since it
// is copied and dropped as it grows and would leave holes in a block, but it is counted.
template <typename T> struct shopblocks {
    using value_type = T;

    shopblocks() = default;
    template <typename U> shopblocks(const shopblocks<U>&) {}

    T* allocate(std::size_t n) {
        if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        if constexpr (std::is_pointer_v<T>)
            return static_cast<T*>(tableget(n * sizeof(T)));
        else
            return static_cast<T*>(blockget(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) {
        if constexpr (std::is_pointer_v<T>)
            tableput(p, n * sizeof(T));
        else
            blockput(p, n * sizeof(T));
    }

    friend bool operator==(const shopblocks&, const shopblocks&) { return true; }
};
