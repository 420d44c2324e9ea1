# Shared by the bench/ scripts: a Release build of what they run, the generated novels,
# and timing with peak memory. Source it; it sets ROOT, BIN and OUT. OUT is bench/out, or
# QINGHE_BENCH_DIR when set (a folder on tmpfs, say, to leave the disk out of the figures).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=$ROOT/build/bin
OUT=${QINGHE_BENCH_DIR:-$ROOT/bench/out}
mkdir -p "$OUT"

# build_targets TARGET...: configures build/ (Release) when needed and builds the targets.
build_targets() {
  [ -f "$ROOT/build/build.ninja" ] ||
    cmake -S "$ROOT" -B "$ROOT/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$ROOT/build" --target "$@" >/dev/null
}

# novel SIZE_MB: prints the path of the generated novel of that size, made once.
novel() {
  local file=$OUT/novel-$1mb.txt
  if [ ! -s "$file" ]; then
    build_targets qinghe-gen-novel
    "$BIN/qinghe-gen-novel" "$1" "$file.tmp" && mv "$file.tmp" "$file"
  fi
  echo "$file"
}

# measure COMMAND...: runs it once and prints "WALL_SECONDS PEAK_KB"; fails when it fails.
# The wall time is taken here to the microsecond (time's own is to the hundredth).
measure() {
  local report=$OUT/.measure start end
  start=$EPOCHREALTIME
  /usr/bin/time -f "%M" -o "$report" "$@" >/dev/null
  end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v m="$(cat "$report")" 'BEGIN { printf "%.4f %d\n", e - s, m }'
}

# median NUMBER...: the median of the numbers.
median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# drop_caches_if_root PROGRAM: start each timing from the same cache state when we may: the
# data cold, PROGRAM and its libraries loaded again (run once with --version), so that a
# bigger program is not timed reading itself from the disk.
drop_caches_if_root() {
  sync
  if [ "$(id -u)" -eq 0 ] && [ -w /proc/sys/vm/drop_caches ]; then
    echo 1 >/proc/sys/vm/drop_caches 2>/dev/null || true
    "$1" --version >/dev/null 2>&1 || true
  fi
}

# tmpfs_dir: prints a folder on tmpfs (/dev/shm) for the files a benchmark rewrites, so that
# the disk does not decide the figures; bench/out when there is no /dev/shm.
tmpfs_dir() {
  local dir=$OUT
  if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    dir=/dev/shm/qinghe-bench-$(id -u)
    mkdir -p "$dir"
  fi
  echo "$dir"
}
