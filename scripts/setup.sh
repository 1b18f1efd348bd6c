#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tabby Trail needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  zlib1g-dev libsqlite3-dev nlohmann-json3-dev libboost-dev libcurl4-openssl-dev libcli11-dev libssl-dev libsodium-dev libicu-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand fonts-dejavu-core
  sqlite3 wrk nginx-light jq
  postgresql libpq-dev
  clang libclang-rt-14-dev llvm
  emscripten nodejs opus-tools chromium
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' one npm package (playwright-core drives the chromium above; it downloads
# no browser). Debian's nodejs leaves npm to a package of its own.
if ! command -v npm >/dev/null; then
  $sudo_cmd apt-get install -y -qq --no-install-recommends npm
fi
(cd "$(dirname "$0")/../tests/web" && npm ci --no-audit --no-fund --loglevel=error)
