#!/usr/bin/env bash
# Renders the README's screenshots of the main screens with the headless game (software
# renderer, no display needed) into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build > /dev/null
cmake --build build -j "$jobs" --target tabby
out=docs/screenshots
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# Level 1's cells are children #0..#3 of the live level; its solution visits 0, 3, 1, 2.
cat > "$data/tour.txt" <<SCRIPT
wait 2
screenshot $out/start.png
tap BtnMenu
wait 1
screenshot $out/packs.png
tap BtnPack1
wait 1
screenshot $out/levels.png
back
wait 1
back
wait 1
tap BtnPlayNow
wait 3
drag Level/#0/#0 Level/#0/#3
wait 1
screenshot $out/play.png
drag Level/#0/#0 Level/#0/#3 Level/#0/#1 Level/#0/#2
wait 4
screenshot $out/win.png
tap BtnNext
wait 3
tap BtnShop
wait 1.5
screenshot $out/shop.png
SCRIPT
./build/apps/tabby/tabby --headless --width 540 --height 960 --data-dir "$data" --script "$data/tour.txt" --frames 1
echo "screenshots in $out"
