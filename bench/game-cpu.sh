# Sourced by the scripts that time the real game: the CPU a process has used,
# in clock ticks, read from /proc, and the X server the game runs on.

# user + system time of every thread of process $1.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# The same for the GL driver's own threads of process $1: Mesa's software
# rasteriser runs in threads named llvmpipe-N, which a machine with a GPU does
# not have. What the driver does on the game's own threads counts as the game's.
driver_ticks() {
  local total=0 task ticks
  for task in /proc/"$1"/task/*; do
    [[ "$(cat "$task/comm" 2>/dev/null)" == llvmpipe* ]] || continue
    ticks="$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$task/stat" 2>/dev/null || echo 0)"
    total=$((total + ticks))
  done
  echo "$total"
}

# Starts Xvfb on a display it chooses itself (-displayfd: a number no other X
# server holds, so the game can never land on someone else's server) and
# exports DISPLAY; sets xvfb_pid. KOVA_X_DISPLAY (a number) names the display
# instead, where several people share the machine and each has their own;
# the server refuses to start when another holds it. The server's output goes
# to $xvfb_log, which xvfb_check prints when the server has ended. Exits when
# no display comes.
start_xvfb() {
  local number="$xvfb_log.display"
  if [ -n "${KOVA_X_DISPLAY:-}" ]; then
    Xvfb ":$KOVA_X_DISPLAY" -screen 0 1280x1024x24 +extension GLX -nolisten tcp 2>"$xvfb_log" &
    xvfb_pid=$!
    # The server is up once its socket is there and it still runs a moment
    # later (a server refused the display ends at once).
    for _ in $(seq 100); do
      if [ -S "/tmp/.X11-unix/X$KOVA_X_DISPLAY" ]; then
        sleep 0.5
        xvfb_check
        export DISPLAY=":$KOVA_X_DISPLAY"
        return 0
      fi
      xvfb_check
      sleep 0.1
    done
    echo "Xvfb did not open display :$KOVA_X_DISPLAY within 10 s:" >&2
    cat "$xvfb_log" >&2
    exit 1
  fi
  Xvfb -displayfd 3 -screen 0 1280x1024x24 +extension GLX -nolisten tcp 3>"$number" 2>"$xvfb_log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    xvfb_check
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb reported no display within 10 s:" >&2; cat "$xvfb_log" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$number")"
}

# Ends the script, with the server's output, when the X server has ended:
# what was measured without it would not be the game on its own server.
xvfb_check() {
  kill -0 "$xvfb_pid" 2>/dev/null && return 0
  echo "Xvfb ended; its output:" >&2
  cat "$xvfb_log" >&2
  exit 1
}
