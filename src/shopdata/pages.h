// The memory behind the shop stack's blocks: mapped, advised and given back, page by page.
#pragma once

#include <cstddef>

// Maps `size` bytes starting on a multiple of `align` (a power of two), so that the system can
// back them with huge pages where it gives them at all; nullptr when they cannot be mapped.
char* mappages(std::size_t size, std::size_t align);

// Unmaps what mappages gave.
void unmappages(char* at, std::size_t size);

// Advice only: these pages are to be filled whole, and may be huge ones.
void adviseuse(char* at, std::size_t size);

// Faults these pages in at once, far cheaper than a fault for each; where the system cannot,
// nothing happens.
void faultin(char* at, std::size_t size);

// The contents of these pages are no longer needed: they go back to the system, and read as
// zeros if touched again.
void giveback(char* at, std::size_t size);
