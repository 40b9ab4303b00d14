#!/usr/bin/env bash
# The real game's start to its main menu, as a player sees it: from the
# process's start to its line "Screen shown: main menu" (printed once the
# menu's first frame has been presented), for a new player (an empty save folder: the menu then asks for a name)
# and a returning one (a save folder with a player). Each is started N times,
# alternately, from the game's own folder beside its pak; the median and
# the spread are printed. Runs on the X display it is given, e.g.
#   xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" bash bench/startmenu.sh [build-dir] [N]
# KOVA_BENCH_SOFTWARE=1 measures software drawing, for both players: the
# game draws through OpenGL wherever the video driver has it (a switch made
# with the developer keys lasts only for its run), so SDL is pointed at a GL
# library that does not exist, as for a player whose driver has none.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${2:-5}"
game="$build/game/pelmorra2"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: run under xvfb-run" >&2; exit 1; }

scratch="$(mktemp -d)"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
[ -n "${KOVA_BENCH_SOFTWARE:-}" ] && export SDL_OPENGL_LIBRARY="$scratch/no-opengl.so"

# Starts the game with the save folder $1; sets menu_ms to the milliseconds
# to the menu's line and leaves the game running (its pid in game_pid).
menu_ms=0
start_to_menu() {
  local saves="$1" fifo="$scratch/out.$RANDOM" line start
  mkfifo "$fifo"
  start="$(date +%s%N)"
  (cd "$build/game" && KOVA_DATA_DIR="$saves" exec "$game") >"$fifo" 2>"$scratch/err.log" &
  game_pid=$!
  exec 3<"$fifo"
  while IFS= read -r -t 30 line <&3; do
    if [ "$line" = "Screen shown: main menu" ]; then
      menu_ms=$(( ($(date +%s%N) - start) / 1000000 ))
      # The rest of the output is not wanted; the pipe must not fill.
      cat <&3 >/dev/null &
      exec 3<&-
      return 0
    fi
  done
  exec 3<&-
  echo "the game did not reach its main menu:" >&2
  cat "$scratch/err.log" >&2
  return 1
}

stop_game() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}


# The returning player's save folder: a first start that takes the proposed
# name, which the game saves at once.
returning="$scratch/returning"
mkdir -p "$returning"
start_to_menu "$returning"
sleep 2
window="$(xdotool search --onlyvisible --name "Pelmorra" | head -1)"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" Return
sleep 2
stop_game
ls "$returning/users" >/dev/null 2>&1 || { echo "no player was saved in $returning" >&2; exit 1; }

new_times=()
returning_times=()
for ((i = 0; i < runs; ++i)); do
  fresh="$scratch/new$i"
  mkdir -p "$fresh"
  start_to_menu "$fresh"
  new_times+=("$menu_ms")
  sleep 1
  stop_game
  start_to_menu "$returning"
  returning_times+=("$menu_ms")
  sleep 1
  stop_game
done

report() {
  local name="$1"
  shift
  printf '%s\n' "$@" | sort -n | awk -v name="$name" '{ t[NR] = $1 } END {
    printf "%-18s median %5d ms   (min %d, max %d; %d starts)\n", name, t[int((NR + 1) / 2)], t[1], t[NR], NR }'
}
report "new player" "${new_times[@]}"
report "returning player" "${returning_times[@]}"
