#!/usr/bin/env bash
# Prints how many compilers to run at once: one per core, but no more than the free memory
# holds at about 1.5 GB per compiler (the server's and the tests' largest files need that).
set -euo pipefail
cores=$(nproc 2>/dev/null || echo 2)
free_kb=$(awk '/^MemAvailable:/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
by_memory=$((free_kb / 1536000))
jobs=$((cores < by_memory ? cores : by_memory))
echo $((jobs > 0 ? jobs : 1))
