#pragma once
// How the process holds on to memory it has freed.

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorvex {

// Keeps large freed blocks for the next request instead of handing them back to the system at
// once. A drawing of a large file frees and then asks again for blocks of tens of megabytes;
// fresh memory costs a page fault per 4 KiB page, which on virtual machines can take longer
// than the work done with the memory. Call once at start-up, before the first large block.
inline void keep_freed_memory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

}  // namespace quorvex
