// The shop stack's storage: records carved in order from large blocks of memory mapped for
// them (marked for huge pages), each block given back to the system once its last record is
// gone. One thread only, like the rest of the program.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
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

// An allocator for a container of records. The records themselves go into the blocks; a
// container's table of pointers to them (a deque's map) is an ordinary allocation, since it
// is copied and dropped as it grows and would leave holes in a block.
template <typename T> struct shopblocks {
    using value_type = T;

    shopblocks() = default;
    template <typename U> shopblocks(const shopblocks<U>&) {}

    T* allocate(std::size_t n) {
        if constexpr (std::is_pointer_v<T>) {
            return std::allocator<T>().allocate(n);
        } else {
            if (n > std::numeric_limits<std::size_t>::max() / sizeof(T))
                throw std::bad_array_new_length();
            return static_cast<T*>(blockget(n * sizeof(T), alignof(T)));
        }
    }
    void deallocate(T* p, std::size_t n) {
        if constexpr (std::is_pointer_v<T>)
            std::allocator<T>().deallocate(p, n);
        else
            blockput(p, n * sizeof(T));
    }

    friend bool operator==(const shopblocks&, const shopblocks&) { return true; }
};
