#!/usr/bin/env bash
# The real game under Xvfb, idling in its main menu: the share of one core it
# uses (aim: at most 2 %); then a new player's first level is started by
# mouse (Play, Skip, the lesson's OK) and left running, and the resident
# memory's peak is read (aim for a running board: at most 256 MB). Both from
# /proc. The game runs from its own folder, beside its pak,
# with a scratch HOME, so no player's files are touched.
#   bash bench/realgame.sh [build-dir] [seconds]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"
game="$build/game/pelmorra2"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

scratch="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 +extension GLX -nolisten tcp 2>/dev/null &
xvfb_pid=$!
sleep 1

ticks_per_second="$(getconf CLK_TCK)"
# Process CPU time in clock ticks (user + system).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
status_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }

start_ns="$(date +%s%N)"
(cd "$build/game" && HOME="$scratch" DISPLAY="$display" exec "$game") >"$scratch/game.log" 2>&1 &
game_pid=$!
window="$(DISPLAY="$display" xdotool search --sync --onlyvisible --name "Pelmorra" | head -1)"
window_ms=$(( ($(date +%s%N) - start_ns) / 1000000 ))
# The loading screen hands over to the main menu within a few seconds.
sleep 8
kill -0 "$game_pid" || { echo "the game ended:"; cat "$scratch/game.log"; exit 1; }
# A first start asks for the player's name: take the proposed one.
DISPLAY="$display" xdotool key Return
sleep 2
if [ -n "${KOVA_BENCH_PERF:-}" ]; then
  perf record -g -o "$KOVA_BENCH_PERF" -p "$game_pid" -- sleep "$seconds" 2>/dev/null
fi

cpu0="$(cpu_ticks "$game_pid")"
t0="$(date +%s%N)"
sleep "$seconds"
cpu1="$(cpu_ticks "$game_pid")"
t1="$(date +%s%N)"
wall_ms=$(( (t1 - t0) / 1000000 ))
cpu_ms=$(( (cpu1 - cpu0) * 1000 / ticks_per_second ))
DISPLAY="$display" import -window root "$scratch/menu.png" 2>/dev/null || true

echo "window shown after: ${window_ms} ms"
echo "idle in the main menu: ${cpu_ms} ms CPU in ${wall_ms} ms = $(awk -v c="$cpu_ms" -v w="$wall_ms" \
  'BEGIN { printf "%.2f", 100 * c / w }') % of a core (aim <= 2 %)"
echo "resident now (VmRSS): $(( $(status_kb "$game_pid" VmRSS) / 1024 )) MB," \
  "peak (VmHWM): $(( $(status_kb "$game_pid" VmHWM) / 1024 )) MB (aim <= 256 MB)"
# Clicks at points of the 800x600 window: the menu's Play, the story's Skip,
# the first lesson's OK.
click() { DISPLAY="$display" xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }
click 405 282 4
click 742 570 4
click 400 258 15
kill -0 "$game_pid" || { echo "the game ended:"; cat "$scratch/game.log"; exit 1; }
DISPLAY="$display" import -window root "$scratch/board.png" 2>/dev/null || true
echo "a running board (first level, 15 s): VmRSS $(( $(status_kb "$game_pid" VmRSS) / 1024 )) MB," \
  "VmHWM $(( $(status_kb "$game_pid" VmHWM) / 1024 )) MB (aim <= 256 MB)"
if [ -n "${KOVA_BENCH_SHOT:-}" ]; then
  cp "$scratch/board.png" "${KOVA_BENCH_SHOT%.png}-board.png"
  cp "$scratch/menu.png" "$KOVA_BENCH_SHOT"
fi
