#pragma once
// Linking tabby_bench_allocations replaces the global operator new with one that counts, so a
// benchmark can report how many heap allocations a frame or an operation makes.

namespace tabby::bench {

long HeapAllocations();

}  // namespace tabby::bench
