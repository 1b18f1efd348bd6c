#!/usr/bin/env bash
# Brings the C sources the web build compiles itself: zlib from Debian's source package (apt
# checks it against the signed archive index). Emscripten's own ports would download from
# elsewhere, which these machines cannot reach. Usage: web-deps.sh DIR  (prints DIR/zlib)
set -euo pipefail
out=${1:?usage: web-deps.sh DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -f "$out/zlib/zlib.h" ]; then echo "$out/zlib"; exit 0; fi
apt_dir="$out/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" > "$apt_dir/sources.list"
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$apt_dir" && apt-get "${apt_opts[@]}" source --download-only -qq zlib=1:1.2.13.dfsg-1 >&2)
rm -rf "$out/zlib.tmp" && mkdir -p "$out/zlib.tmp"
tar -xjf "$apt_dir"/zlib_1.2.13.dfsg.orig.tar.bz2 -C "$out/zlib.tmp" --strip-components=1
mv "$out/zlib.tmp" "$out/zlib"
echo "$out/zlib"
