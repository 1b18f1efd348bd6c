#pragma once
// Linking tabby_bench_allocations replaces the C heap's allocating functions (malloc, calloc,
// realloc and the aligned ones; operator new goes through malloc) with ones that count, so a
// benchmark can report how many heap allocations a frame or an operation makes, including
// those made inside shared libraries.

namespace tabby::bench {

long HeapAllocations();

}  // namespace tabby::bench
