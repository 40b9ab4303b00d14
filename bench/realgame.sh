#!/usr/bin/env bash
# The real game under Xvfb, as a player runs it, once drawing through OpenGL
# and once in software (OpenGL hidden from it, as for a player whose driver
# has none: SDL is pointed at a GL library that does not exist):
# - idle in the main menu: the share of one core it uses (aim: at most 2 %);
# - a frame of play: a new player's first level is started by mouse (Play,
#   Skip, the begin-level page's Play, the lesson's OK); the lesson would
#   then wait for the player with the board still, so it is ended with the developers' key for that (Ctrl+S,
#   with the game's Cheat setting on) and the level plays on as any level:
#   once three customers sit and the belt carries its dishes, a player keeps
#   the belt moving (each second the item at its end goes to the trash) and
#   the CPU time the process spends per presented frame is measured over the
#   given seconds (the game prints its count of presented frames when sent
#   SIGUSR1);
# - memory: the resident peak with a running board (aim: at most 256 MB).
# CPU and memory come from /proc. The game runs from a scratch copy of its
# folder, beside a pak packed as the build packs it but with the Cheat setting
# on (for the key that ends the lesson), with a scratch HOME and save folder,
# so no player's files are touched.
#   bash bench/realgame.sh [build-dir] [seconds]
# REALGAME_DISPLAYS ("opengl", "software") measures only those drawings.
# KOVA_BENCH_SHOT=<path.png> also takes screenshots of the board (3 s apart
# before the timed seconds, and after them) and prints how many pixels
# changed, to see that the timed board is in play.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/bench/game-cpu.sh"
build="$(cd "${1:-$root/build}" && pwd)"
seconds="${2:-20}"
game="$build/game/pelmorra2"
pakpack="$build/tools/pakpack/pakpack"
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }
[ -x "$pakpack" ] || { echo "no pakpack at $pakpack" >&2; exit 1; }

scratch="$(mktemp -d)"
xvfb_pid=""
game_pid=""
player_pid=""
cleanup() {
  [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The game's folder: the program and a pak of the build's data set with the
# Cheat setting on (nothing else differs).
mkdir -p "$scratch/game"
cp -r "$build/data" "$scratch/data"
sed -i 's|<Boolean id="Cheat">false</Boolean>|<Boolean id="Cheat">true</Boolean>|' "$scratch/data/properties/params.xml"
grep -q '<Boolean id="Cheat">true</Boolean>' "$scratch/data/properties/params.xml" ||
  { echo "could not turn the Cheat setting on" >&2; exit 1; }
"$pakpack" build "$scratch/data" "$scratch/game/Pelmorra2.pak" --list "$build/data-files.txt" --content-times >/dev/null
cp "$game" "$scratch/game/"
game="$scratch/game/pelmorra2"

xvfb_log="$scratch/xvfb.log"
start_xvfb

ticks_per_second="$(getconf CLK_TCK)"
log="$scratch/game.log"
window=""
status_mb() { awk -v key="$1:" '$1 == key { print int($2 / 1024) }' "/proc/$game_pid/status"; }
fail() {
  echo "$1; the game's output:" >&2
  cat "$log" >&2
  exit 1
}
# Waits (at most 20 s) for a line of the game's output matching the pattern.
await_line() {
  for _ in $(seq 200); do
    grep -q "$1" "$log" && return 0
    xvfb_check
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.1
  done
  fail "no line \"$1\""
}
# The game's count of presented frames, asked for with SIGUSR1.
frames_presented() {
  local before
  before="$(grep -c '^Frames presented:' "$log" || true)"
  kill -USR1 "$game_pid"
  for _ in $(seq 100); do
    [ "$(grep -c '^Frames presented:' "$log" || true)" -gt "$before" ] && break
    sleep 0.02
  done
  grep '^Frames presented:' "$log" | tail -1 | awk '{ print $3 }'
}
# The player, once a second: takes the item at the belt's end (where the
# belt packs) and drops it in the trash can, so the belt moves on.
keep_belt_moving() {
  while true; do
    click 462 340 0.3
    click 412 110 0.7
  done
}
# How many pixels differ between two screenshots (ImageMagick's compare).
changed_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Clicks at a point of the 800x600 window, then waits `pause` seconds.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep "$3"; }

run_kind() {
  local kind="$1" hide_gl=() cpu0 cpu1 gl0 gl1 t0 t1 f0 f1 wall_ms cpu_ms
  mkdir -p "$scratch/$kind/home" "$scratch/$kind/saves"
  [ "$kind" = software ] && hide_gl=(SDL_OPENGL_LIBRARY="$scratch/no-opengl.so")
  : >"$log"
  (cd "$scratch/game" && exec env HOME="$scratch/$kind/home" KOVA_DATA_DIR="$scratch/$kind/saves/" "${hide_gl[@]}" \
    "$game") >"$log" 2>&1 &
  game_pid=$!
  window="$(xdotool search --sync --onlyvisible --name "Pelmorra" | head -1)"
  await_line "^Screen shown: main menu$"
  sleep 2
  # A first start asks for the player's name: take the proposed one.
  xdotool key --window "$window" Return
  sleep 3
  cpu0="$(cpu_ticks "$game_pid")"
  t0="$(date +%s%N)"
  sleep "$seconds"
  xvfb_check
  cpu1="$(cpu_ticks "$game_pid")"
  t1="$(date +%s%N)"
  wall_ms=$(( (t1 - t0) / 1000000 ))
  cpu_ms=$(( (cpu1 - cpu0) * 1000 / ticks_per_second ))
  echo "$kind: idle in the main menu: ${cpu_ms} ms CPU in ${wall_ms} ms = $(awk -v c="$cpu_ms" -v w="$wall_ms" \
    'BEGIN { printf "%.2f", 100 * c / w }') % of a core (aim <= 2 %)"
  # The menu's Play, the story's Skip, the Play of the begin-level page (the
  # first level opens there, to introduce its new customer), the first
  # lesson's OK, then the end of the lesson (Ctrl+S): the customers come and
  # the belt fills. After 25 s three customers sit and the belt is loaded.
  click 405 282 4
  click 742 570 4
  await_line "^Screen shown: begin level$"
  sleep 2
  click 707 557 4
  await_line "^Screen shown: board$"
  click 400 258 2
  xdotool key --window "$window" ctrl+s
  sleep 25
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
  # Left alone the belt packs at its end and stands still; the player keeps
  # it moving by taking its last item and dropping it in the trash.
  keep_belt_moving &
  player_pid=$!
  sleep 2
  if [ -n "${KOVA_BENCH_SHOT:-}" ]; then
    # Two shots 3 s apart: a board in play changes tens of thousands of
    # pixels in that time, the paused lesson board about 120.
    import -window root "${KOVA_BENCH_SHOT%.png}-$kind-play.png" 2>/dev/null || true
    sleep 3
    import -window root "${KOVA_BENCH_SHOT%.png}-$kind-play-3s.png" 2>/dev/null || true
    echo "$kind: pixels changed in 3 s of play: $(changed_pixels "${KOVA_BENCH_SHOT%.png}-$kind-play.png" \
      "${KOVA_BENCH_SHOT%.png}-$kind-play-3s.png")"
  fi
  f0="$(frames_presented)"
  cpu0="$(cpu_ticks "$game_pid")"
  gl0="$(driver_ticks "$game_pid")"
  t0="$(date +%s%N)"
  sleep "$seconds"
  xvfb_check
  f1="$(frames_presented)"
  cpu1="$(cpu_ticks "$game_pid")"
  gl1="$(driver_ticks "$game_pid")"
  t1="$(date +%s%N)"
  awk -v k="$kind" -v f="$((f1 - f0))" -v c="$(( (cpu1 - cpu0) * 1000 / ticks_per_second ))" \
    -v g="$(( (gl1 - gl0) * 1000 / ticks_per_second ))" -v w="$(( (t1 - t0) / 1000000 ))" 'BEGIN {
      printf "%s: a frame of play (first level, in play): %d frames in %d ms (%.1f a second), %.2f ms CPU a frame", k, f, w, 1000 * f / w, (f > 0 ? c / f : 0)
      printf " (game threads %.2f, GL driver threads %.2f), %.1f %% of a core\n", (f > 0 ? (c - g) / f : 0), (f > 0 ? g / f : 0), 100 * c / w }'
  kill "$player_pid" 2>/dev/null || true
  wait "$player_pid" 2>/dev/null || true
  player_pid=""
  echo "$kind: a running board: VmRSS $(status_mb VmRSS) MB, VmHWM $(status_mb VmHWM) MB (aim <= 256 MB)"
  if [ -n "${KOVA_BENCH_SHOT:-}" ]; then
    import -window root "${KOVA_BENCH_SHOT%.png}-$kind-board.png" 2>/dev/null || true
    echo "$kind: pixels changed over the timed seconds: $(changed_pixels "${KOVA_BENCH_SHOT%.png}-$kind-play-3s.png" \
      "${KOVA_BENCH_SHOT%.png}-$kind-board.png")"
  fi
  kill "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

for kind in ${REALGAME_DISPLAYS:-opengl software}; do
  run_kind "$kind"
done
