#!/usr/bin/env bash
# The web build's browser tests: builds the bundle (scripts/build-web.sh) and the native
# tabby-server that serves it, installs the tests' npm package if it is missing, and runs
# tests/web in headless Chromium. Prints the bundle's size and the figures the tests measured.
# The exit code is the tests' result.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(bash scripts/build-jobs.sh)}

# -a: a plain `tee /dev/stderr` would truncate a log file that stderr is redirected to.
bundle_line=$(JOBS=$jobs bash scripts/build-web.sh | tee -a /dev/stderr | grep '^web bundle:')

[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build build -j "$jobs" --target tabby-server

[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)

rm -f build-web/test-output/figures.json
status=0
(cd tests/web && node --test) || status=$?

echo "=== figures"
echo "$bundle_line"
[ -f build-web/test-output/figures.json ] && cat build-web/test-output/figures.json
exit $status
