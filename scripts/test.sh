#!/usr/bin/env bash
# CI: sets up the machine, then runs the steps below in order; the first failing step stops
# the run. A step is a function; add one by writing it and naming it in `steps`. The unit
# tests stay last, so ctest's summary closes the output.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(bash scripts/build-jobs.sh)}

setup() { bash scripts/setup.sh; }

# Every target in Release, the configuration that ships (and where g++ warns most).
build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
  cmake --build build -j "$jobs"
}

# The lower layers' tests under AddressSanitizer + UndefinedBehaviorSanitizer, then the fuzzers.
sanitize() { JOBS=$jobs bash scripts/sanitize.sh; }

# The web bundle, built with emscripten (its size is printed), and its browser tests in
# headless Chromium against a tabby-server that serves it.
web() { JOBS=$jobs bash scripts/test-web.sh; }

unit_tests() { ctest --test-dir build --output-on-failure -j "$jobs"; }

steps=(setup build sanitize web unit_tests)
for step in "${steps[@]}"; do
  echo "=== $step"
  SECONDS=0
  "$step"
  echo "=== $step: ${SECONDS}s"
done
