#!/usr/bin/env bash
# Builds the host, board, flow, wallet, common and server tests and the fuzz targets with clang
# under AddressSanitizer and UndefinedBehaviorSanitizer (in build-sanitize/), runs those tests,
# then runs every fuzz target for a bounded time (scripts/fuzz.sh). The first fault stops it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(bash scripts/build-jobs.sh)}
dir=${SANITIZE_BUILD_DIR:-build-sanitize}
folders=(host board flow wallet common server)

# -O1 keeps the instrumented build and its runs quick while stack traces stay readable.
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" \
  -DTABBY_FUZZ=ON -DTABBY_DESKTOP=OFF -DTABBY_BENCH=OFF
cmake --build "$dir" -j "$jobs" --target "${folders[@]/#/tests_}" fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
labels=$(IFS='|'; echo "${folders[*]}")
ctest --test-dir "$dir" -L "^(${labels})\$" --output-on-failure -j "$jobs"

bash scripts/fuzz.sh "$dir"
