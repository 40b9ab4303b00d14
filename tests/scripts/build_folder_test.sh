#!/usr/bin/env bash
# scripts/build with a stand-in cmake: a build folder copied from another
# checkout (its cache names the old place) is made afresh, while the
# folder's own cache, also reached through a link, is kept.
set -euo pipefail
source_root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_CALLS"
STUB
chmod +x "$work/bin/cmake"
export PATH="$work/bin:$PATH" CMAKE_CALLS="$work/calls" CCACHE_DIR="$work/ccache"

# A checkout holding only the script, and its build folder made there or elsewhere.
checkout() {
  mkdir -p "$1/scripts" "$1/build"
  cp "$source_root/scripts/build" "$1/scripts/"
  printf 'CMAKE_CACHEFILE_DIR:INTERNAL=%s\n' "$2" >"$1/build/CMakeCache.txt"
  touch "$1/build/kept"
}
fail() { echo "FAIL: $*" >&2; exit 1; }

checkout "$work/copy" "$work/original/build"
bash "$work/copy/scripts/build" normal 2>"$work/err"
[ ! -e "$work/copy/build/kept" ] || fail "a folder made for another place was kept"
grep -q "making it afresh" "$work/err" || fail "the renewal was not reported"
grep -q -- "-B $work/copy/build" "$work/calls" || fail "cmake was not run on the folder"

checkout "$work/own" "$work/own/build"
bash "$work/own/scripts/build" normal
[ -e "$work/own/build/kept" ] || fail "the folder's own build was thrown away"

ln -s "$work/own" "$work/link"
bash "$work/link/scripts/build" normal
[ -e "$work/own/build/kept" ] || fail "the folder reached through a link was thrown away"
echo "build folder checks passed"
