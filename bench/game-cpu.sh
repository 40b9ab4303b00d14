# Sourced by the scripts that time the real game: the CPU a process has used,
# in clock ticks, read from /proc.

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
