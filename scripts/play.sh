#!/usr/bin/env bash
# Sets up the machine, builds the game and starts it with the embedded backend
# and its data in ./data (pass more tabby flags after the script's name).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=${JOBS:-$(bash scripts/build-jobs.sh)}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs" --target tabby
exec ./build/apps/tabby/tabby --data-dir ./data "$@"
