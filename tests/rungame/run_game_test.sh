#!/usr/bin/env bash
# The README's run command as a new player meets it: scripts/run-game (the
# same script, which builds and starts the game from its own folder) on the
# X server in DISPLAY, with a fresh save folder. It must show the main menu
# within 10 s of its window, ask the new player's name, take Play through the
# real window into the story, Skip to the first level's page that introduces
# its new customer, and Play! into the level, and end cleanly
# when the window's close button is pressed, having saved the new player and
# the settings.
#   run_game_test.sh <source root> <xwindow probe>
set -euo pipefail
root="$1"
probe="$2"
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no X server (DISPLAY is empty)"; exit 1; }

scratch="$(mktemp -d)"
log="$scratch/game.log"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- what the run command printed:"
  cat "$log"
  exit 1
}

KOVA_DATA_DIR="$scratch/save" bash "$root/scripts/run-game" >"$log" 2>&1 &
pid=$!

# run-game ends by exec'ing the game, so the game keeps the script's process
# id; an ended child stays a zombie until it is waited for.
running() { [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null || echo Z)" != Z ]; }
alive() { running || fail "the run command ended early ($1)"; }
wait_for_window() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    alive "waiting for its window"
    window="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && return 0
    sleep 0.5
  done
  fail "no game window within $1 s"
}
# Waits for the game's own line saying that a screen's first frame is shown.
wait_for_screen() {
  local deadline=$((SECONDS + $2))
  while [ $SECONDS -lt $deadline ]; do
    alive "waiting for the $1 screen"
    grep -qx "Screen shown: $1" "$log" && return 0
    sleep 0.25
  done
  fail "the $1 screen did not come up within $2 s"
}
wait_for_picture() {
  local deadline=$((SECONDS + 10))
  until "$probe" busy "$window" >/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the window stayed blank on the $1 screen"
    sleep 0.5
  done
}
# Clicks at a point of the game's 800x600 window, as a hand does: the
# pointer comes to rest over the button before it is pressed.
click() {
  xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 click 1
}
wait_for_file() {
  local deadline=$((SECONDS + 10))
  until [ -s "$1" ]; do
    alive "waiting for $2"
    [ $SECONDS -lt $deadline ] || fail "$2 did not happen within 10 s"
    sleep 0.25
  done
}

# The build is up to date when the test runs; allow for a slow machine all the same.
wait_for_window 300
wait_for_screen "main menu" 10
wait_for_picture "main menu"
# A first start asks for the player's name: take the proposed one.
xdotool mousemove --window "$window" 400 300 key Return
wait_for_file "$scratch/save/users/users.dat" "saving the new player"
sleep 1
click 405 282 # Play
wait_for_screen story 10
wait_for_picture story
sleep 1
click 742 570 # Skip
wait_for_screen "begin level" 15
wait_for_picture "begin level"
sleep 1
click 707 557 # Play!
wait_for_screen board 15
wait_for_picture board

"$probe" close "$window" || fail "the close request could not be sent"
status=0
for _ in $(seq 1 40); do
  running || break
  sleep 0.25
done
running && fail "the game did not end within 10 s of the close button"
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the game ended with status $status"
[ -s "$scratch/save/registry.bin" ] || fail "the settings were not saved at the close (no registry.bin)"
echo "run-game: main menu, story, the first level's page and the level shown; closed cleanly; player saved"
