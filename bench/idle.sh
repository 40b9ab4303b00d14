#!/usr/bin/env bash
# The real game under Xvfb on each screen where the player only looks: the
# share of one core it uses while left alone, in OpenGL and in software, for
# the whole process and apart for the game's own threads and the threads of
# Mesa's software GL driver (aim: the game's own at most 2 % everywhere). Each screen is reached by mouse, as a player
# would (the script waits for the game's "Screen shown: <name>" line of each
# and stops when one does not come, so no row measures another screen), and
# measured the same way: 10 s to settle, then user + system time
# from /proc/<pid>/stat over 30 s. The game runs from its own folder with a
# scratch HOME and user-data folder holding a returning player far enough
# into the first game that the map and both modes are open (made by
# idle_player with the game's own code, before the game starts; it also says
# where this build draws the play button of the map's level bubble). The
# game runs on an X server of its own (Xvfb picks a free display). The game
# draws through OpenGL wherever the video driver has it (a saved "Is3D"
# setting does not change that), so the software column hides OpenGL from
# it, as for a player whose driver has none: SDL is pointed at a GL library
# that does not exist. Takes about twenty minutes; not part of the test command.
#   bash bench/idle.sh [build-dir] [settle-seconds] [measure-seconds]
# IDLE_SCREENS (e.g. "map|main menu") measures only the screens it matches and
# IDLE_DISPLAYS ("opengl", "software") only those displays, KOVA_X_DISPLAY (a
# number) runs the X server on that display; the game inherits
# the script's cores, so `taskset -c 4,5 bash bench/idle.sh` pins it.
# The build needs -DKOVA_BENCH=ON for idle_player.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/game-cpu.sh"
build="$(cd "${1:-$root/build}" && pwd)"
settle="${2:-10}"
measure="${3:-30}"
game="$build/game/pelmorra2"
player="$build/bench/idle_player"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
[ -x "$player" ] || { echo "no $player: configure with -DKOVA_BENCH=ON and build idle_player" >&2; exit 1; }

scratch="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

xvfb_log="$scratch/xvfb.log"
start_xvfb

ticks_per_second="$(getconf CLK_TCK)"
log="$scratch/game.log"
window=""

fail() {
  echo "$1; the game's output:" >&2
  cat "$log" >&2
  exit 1
}
# Screens shown so far: the game prints "Screen shown: <name>" once the
# screen's first frame is presented.
shown() { grep -c "^Screen shown: $1\$" "$log" || true; }
# Waits (at most 20 s, or the tenths of a second given third) for the screen
# to be shown once more than `before`; the run fails when it does not come, so
# no row measures another screen.
await() {
  local name="$1" before="$2"
  for _ in $(seq "${3:-200}"); do
    [ "$(shown "$name")" -gt "$before" ] && return 0
    xvfb_check
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.1
  done
  fail "the screen \"$name\" did not come up"
}
# Clicks at a point of the 800x600 window, then waits `pause` seconds.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }
# Clicks and waits for the named screen, then for the switch to it to end.
click_to() {
  local before
  before="$(shown "$3")"
  xdotool mousemove --window "$window" "$1" "$2" click 1
  await "$3" "$before"
  sleep 2
}
# Leaves the mouse in a corner of the window, over no button, so nothing is hovered.
park_mouse() { xdotool mousemove --window "$window" 2 598; }
# Settles, measures and prints one row of the table: the whole process, its
# own threads and the GL driver's threads, in % of a core.
measure_row() {
  local screen="$1" kind="$2" cpu0 cpu1 gl0 gl1 t0 t1
  [[ "$screen" =~ ^(${IDLE_SCREENS:-.*})$ ]] || return 0
  park_mouse
  sleep "$settle"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
  cpu0="$(cpu_ticks "$game_pid")"
  gl0="$(driver_ticks "$game_pid")"
  t0="$(date +%s%N)"
  sleep "$measure"
  xvfb_check
  cpu1="$(cpu_ticks "$game_pid")"
  gl1="$(driver_ticks "$game_pid")"
  t1="$(date +%s%N)"
  awk -v s="$screen" -v k="$kind" -v c="$((cpu1 - cpu0))" -v g="$((gl1 - gl0))" -v hz="$ticks_per_second" \
    -v ns="$((t1 - t0))" 'BEGIN {
      f = 100 / hz / (ns / 1e9); p = c * f; own = (c - g) * f
      printf "%-22s %-9s %6.2f %6.2f %6.2f %s\n", s, k, p, own, g * f, (own <= 2 ? "" : "  over 2 %") }'
}

run_kind() {
  local kind="$1"
  local data="$scratch/$kind"
  mkdir -p "$data/home" "$data/user"
  (cd "$build/game" && "$player" "$build/game" "$data/user/") >"$scratch/player.log" 2>&1 ||
    { cat "$scratch/player.log" >&2; exit 1; }
  # Where this build draws the map bubble's play button, as the game placed it.
  local bubble
  bubble="$(sed -n 's/^map play button: //p' "$scratch/player.log")"
  [ -n "$bubble" ] || { echo "idle_player did not say where the map's play button is" >&2; exit 1; }
  local hide_gl=()
  [ "$kind" = software ] && hide_gl=(SDL_OPENGL_LIBRARY="$scratch/no-opengl.so")
  : >"$log"
  (cd "$build/game" && exec env HOME="$data/home" KOVA_DATA_DIR="$data/user/" "${hide_gl[@]}" "$game") >"$log" 2>&1 &
  game_pid=$!
  window="$(xdotool search --sync --onlyvisible --name "Pelmorra" | head -1)"
  await "main menu" 0
  measure_row "main menu" "$kind"
  # The options dialog over the menu, its How to Play pages, their Close and the options' OK.
  click 405 482 3
  measure_row "options" "$kind"
  click 320 356 3
  measure_row "help" "$kind"
  click 398 481 2
  click 400 491 2
  # The menu's buttons, its Menu button at the lower right of the other screens.
  click_to 405 442 "hall of fame"
  measure_row "hall of fame" "$kind"
  click_to 749 575 "main menu"
  click_to 405 322 "mode"
  measure_row "mode: Challenge" "$kind"
  click_to 749 575 "main menu"
  click_to 405 362 "mode"
  measure_row "mode: Relax" "$kind"
  click_to 749 575 "main menu"
  click_to 405 282 "map"
  measure_row "map" "$kind"
  # The play button of the level's bubble on the map: the level start of the player's level.
  click_to ${bubble} "begin level"
  measure_row "begin level" "$kind"
  # The first Challenge level, its introduction's OK, then the board's Menu
  # button: the pause menu over the board.
  click_to 92 557 "map"
  click_to 749 575 "main menu"
  # Relax's first level: its introduction's OK, then the board with customers
  # waiting (nobody walks out in Relax), then the board's Menu button: the
  # pause menu over the board, and its Back to Main Menu.
  click_to 405 362 "mode"
  click_to 400 507 "board"
  click 398 349 3
  measure_row "board: customers" "$kind"
  click 766 12 3
  measure_row "pause menu" "$kind"
  click_to 400 466 "main menu"
  # The first Challenge level left alone: its first customer walks out within
  # a minute, which ends it on the end-level page.
  click_to 405 322 "mode"
  click_to 135 325 "board"
  click 400 375 1
  park_mouse
  await "end level" "$(shown "end level")" 1500
  sleep 2
  measure_row "end level" "$kind"
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

printf "%-22s %-9s %6s %6s %6s\n" "screen" "display" "% core" "game" "driver"
for kind in ${IDLE_DISPLAYS:-opengl software}; do
  run_kind "$kind"
done
