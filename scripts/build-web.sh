#!/usr/bin/env bash
# Builds the web bundle into build-web/bundle (or $1): the page, the game's WebAssembly, the
# art, the sound (Ogg Opus) and the font, each also gzip-compressed for the server to send as
# it is. Prints the bundle's size. Serve it with: tabby-server --web build-web/bundle
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-web
bundle=${1:-$build/bundle}
jobs=${JOBS:-$(bash scripts/build-jobs.sh)}

zlib=$(bash scripts/web-deps.sh "$build/deps")
export NODE_PATH=/usr/share/nodejs  # Debian's emscripten finds its acorn there
emcmake cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTABBY_ZLIB_SOURCE="$zlib" \
  -DCMAKE_CXX_LINKER_LAUNCHER="env;NODE_PATH=/usr/share/nodejs" >/dev/null
cmake --build "$build" -j "$jobs" --target tabby-web

rm -rf "$bundle" && mkdir -p "$bundle/art" "$bundle/sound" "$bundle/fonts"
cp platform/web/page/index.html platform/web/page/game.js "$bundle/"
cp "$build"/apps/tabby-web/tabby.{js,wasm,data} "$bundle/"
(cd assets/art && find . -name '*.svg' -not -path './src/*' -exec cp --parents {} "../../$bundle/art/" \;)
cp assets/fonts/Quicksand-Bold.ttf "$bundle/fonts/"
for wav in assets/sound/*.wav; do
  name=$(basename "$wav" .wav)
  # Speech-grade bit rates are plenty for the game's short mono tones.
  case "$name" in *music*) rate=32 ;; *) rate=24 ;; esac
  opusenc --quiet --bitrate "$rate" "$wav" "$bundle/sound/$name.ogg"
done
find "$bundle" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.svg' -o -name '*.ttf' \) \
  -exec gzip -9 -k -n -f {} \;

raw=$(find "$bundle" -type f -not -name '*.gz' -printf '%s\n' | awk '{s+=$1} END {print s}')
# What a browser downloads: the compressed copy where there is one, the file itself otherwise.
sent=$(cd "$bundle" && find . -type f -not -name '*.gz' | while read -r f; do
  if [ -f "$f.gz" ]; then stat -c %s "$f.gz"; else stat -c %s "$f"; fi; done | awk '{s+=$1} END {print s}')
printf 'web bundle: %s — %d files, %.0f kB, %.0f kB sent with gzip\n' "$bundle" \
  "$(find "$bundle" -type f -not -name '*.gz' | wc -l)" "$(echo "$raw/1024" | bc -l)" "$(echo "$sent/1024" | bc -l)"
