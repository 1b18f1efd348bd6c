#!/usr/bin/env bash
# Renders the README's screenshots of the main screens with the headless game (software
# renderer, no display needed) into docs/screenshots/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$(( jobs < 3 ? jobs : 3 ))  # the machine is shared
cmake -S . -B build > /dev/null
cmake --build build -j "$jobs" --target tabby tabby-server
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
wait 0.7
screenshot $out/celebrate.png
wait 3.3
screenshot $out/win.png
SCRIPT
game=(./build/apps/tabby/tabby --headless --width 540 --height 960)
"${game[@]}" --data-dir "$data" --script "$data/tour.txt" --frames 1

# Later moments start from stored progress: the game makes its settings store, then the
# solved counts are written into it (integers are kind 0).
progress() {  # folder, key=value ...
  local dir=$1
  shift
  mkdir -p "$dir"
  "${game[@]}" --data-dir "$dir" --frames 1 > /dev/null
  for pair in "$@"; do
    sqlite3 "$dir/settings.sqlite" "INSERT OR REPLACE INTO settings VALUES ('${pair%%=*}', 0, ${pair#*=})"
  done
}
# A drag along the first MOVES moves of level N's stored solution (the whole of it without
# MOVES); the live level's cells are Level/#0/#<child>.
solution() {  # N [MOVES]
  local cells
  read -ra cells <<< "$(sed -n 's/^hint //p' "assets/levels/$(printf %03d "$1").txt" | tr -- '-' ' ')"
  [ -z "${2:-}" ] || cells=("${cells[@]:0:$(($2 + 1))}")
  printf 'drag'
  printf ' Level/#0/#%s' "${cells[@]}"
  echo
}

# A Master level, its path half drawn, and the settings panel of the start screen.
progress "$data/master" LevelN4=29
cat > "$data/master.txt" <<SCRIPT
wait 2
tap BtnSettings
wait 1
screenshot $out/settings.png
back
wait 1
tap BtnMenu
wait 1
tap BtnPack4
wait 1
tap Level_210
wait 3
$(solution 210 24)
wait 1
screenshot $out/master.png
SCRIPT
"${game[@]}" --data-dir "$data/master" --script "$data/master.txt" --frames 1 > /dev/null

# The shop on a first visit, its video waiting for the cool-down; then, with the cool-down
# set to nothing, the video simulator that plays when the offer is taken.
mkdir -p "$data/waiting" "$data/video"
echo '{"timeReward": 0}' > "$data/video/remote_settings.json"
cat > "$data/waiting.txt" <<SCRIPT
wait 2
tap BtnPlayNow
wait 3
tap BtnShop
wait 1.5
screenshot $out/shop.png
SCRIPT
"${game[@]}" --data-dir "$data/waiting" --script "$data/waiting.txt" --frames 1 > /dev/null
cat > "$data/video.txt" <<SCRIPT
wait 2
tap BtnPlayNow
wait 3
tap BtnShop
wait 1.5
tap BtnRewardCoin
wait 1
screenshot $out/video.png
SCRIPT
"${game[@]}" --data-dir "$data/video" --script "$data/video.txt" --frames 1 > /dev/null

# The last level of a pack, and the last level of all.
progress "$data/pack" LevelN1=59 Ratting=1
cat > "$data/pack.txt" <<SCRIPT
wait 2
tap BtnPlayNow
wait 3
$(solution 60)
wait 4
screenshot $out/pack.png
SCRIPT
"${game[@]}" --data-dir "$data/pack" --script "$data/pack.txt" --frames 1 > /dev/null
progress "$data/end" LevelN1=60 LevelN2=60 LevelN3=60 LevelN4=59 Ratting=1
cat > "$data/end.txt" <<SCRIPT
wait 2
tap BtnPlayNow
wait 3
$(solution 240)
wait 4
screenshot $out/end.png
SCRIPT
"${game[@]}" --data-dir "$data/end" --script "$data/end.txt" --frames 1 > /dev/null

# The online panels, against a tabby-server on loopback with three other players, two gift
# codes and three messages for this player.
# The server refuses guessable keys; 32 random bytes in hex.
TABBY_OPERATOR_KEY=$(od -An -N32 -tx1 /dev/urandom | tr -d ' \n')
export TABBY_OPERATOR_KEY
online="$data/online"
mkdir -p "$online"
./build/apps/tabby-server/tabby-server --port 0 --port-file "$online/port" --database "$online/server.db" \
  --access-log off &
server_pid=$!
trap 'kill $server_pid 2>/dev/null; rm -rf "$data"' EXIT
for _ in $(seq 50); do [ -s "$online/port" ] && break; sleep 0.1; done
url="http://127.0.0.1:$(cat "$online/port")"
export TABBY_SERVER_URL=$url
call() {  # path, token, body
  curl -sf -X POST "$url$1" -H "Authorization: Bearer $2" -d "$3"
}
player() {  # device id, stars[, display name]
  local token
  token=$(call /v1/login/device "" "{\"title_id\": \"tabby\", \"device_id\": \"$1\"}" |
    python3 -c 'import json, sys; print(json.load(sys.stdin)["session_token"])')
  [ -z "${3:-}" ] || call /v1/account/display-name "$token" "{\"display_name\": \"$3\"}" > /dev/null
  call /v1/statistics/update "$token" "{\"name\": \"Default\", \"value\": $2}" > /dev/null
}
player screenshot-1 172 Mochi
player screenshot-2 96 Biscuit
player screenshot-3 41 Pepper
./build/apps/tabby-server/tabby-server admin title-data set WELCOME coins:100 > /dev/null
./build/apps/tabby-server/tabby-server admin title-data set PAWS "A paw print for you" > /dev/null
play=("${game[@]}" --data-dir "$online/game" --server "$url")
me=$("${play[@]}" --frames 120 2>&1 | sed -n 's/^Id=\([0-9A-F]*\).*/\1/p' | head -1)
player "$(cat "$online/game/device_id")" 12  # this player's own row, fourth
./build/apps/tabby-server/tabby-server admin mail put "$me" m1 "coins:50|Sorry for the downtime!" > /dev/null
./build/apps/tabby-server/tabby-server admin mail put "$me" m2 "coins:200|Happy holidays from the team" > /dev/null
./build/apps/tabby-server/tabby-server admin mail put "$me" m3 "New levels are coming soon" > /dev/null
cat > "$online/tour.txt" <<SCRIPT
wait 2
tap BtnLeaderboard
wait 2
screenshot $out/leaderboard.png
back
tap BtnInbox
wait 2
tap Mail1
wait 0.5
screenshot $out/inbox.png
tap BtnGiftCode
wait 0.5
type WELCOME
tap BtnRedeem
wait 2
screenshot $out/giftcode.png
back
back
tap BtnCloud
wait 0.5
screenshot $out/cloud.png
tap BtnSave
wait 1
type amy
tap PasswordField
type "a long secret"
wait 0.6
screenshot $out/signin.png
SCRIPT
"${play[@]}" --script "$online/tour.txt" --frames 1 > /dev/null
echo "screenshots in $out"
