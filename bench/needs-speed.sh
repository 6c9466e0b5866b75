#!/usr/bin/env bash
# How fast runvane-scan --needs reads a program folder: prints figures, is
# not a test.
#
#   bench/needs-speed.sh [RUNS]        (default 5 runs of each size)
#
# For generated folders of 500, 1,000 and 2,000 programs and DLLs (a fifth
# programs, each file with 256 KB of code the reader skips; made by
# bench/make_programs.py) it times runvane-scan --machine samples/win10-x64
# --needs FOLDER on the host, and the same scan without --needs, whose time
# is taken off. It prints the medians (wall and processor time), the time
# per file and the growth from 500 to 2,000 files (linear: 4x). The goal is
# at most 1 second for 2,000 files.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
runs=${1:-5}
bash scripts/build.sh host runvane-scan >/dev/null
scan=build/host/runvane-scan
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: "WALL CPU" in seconds.
time_one() {
  /usr/bin/time -f '%e %U %S' -o "$work/time" "$@" >/dev/null 2>&1 || true
  tail -1 "$work/time" | awk '{printf "%.3f %.3f\n", $1, $2 + $3}'
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

printf '%-22s %10s %10s %14s\n' "files" "wall s" "cpu s" "ms per file"
declare -A wall
base_runs=$(for _ in $(seq "$runs"); do time_one "$scan" --machine samples/win10-x64; done)
base_wall=$(cut -d' ' -f1 <<<"$base_runs" | median)
base_cpu=$(cut -d' ' -f2 <<<"$base_runs" | median)
printf '%-22s %10s %10s %14s\n' "scan only (taken off)" "$base_wall" "$base_cpu" "-"
for count in 500 1000 2000; do
  folder=$work/folder-$count
  python3 bench/make_programs.py "$folder" "$count"
  cat "$folder"/* >/dev/null  # in the page cache, as a second look at a folder finds it
  results=$(for _ in $(seq "$runs"); do time_one "$scan" --machine samples/win10-x64 --needs "$folder"; done)
  w=$(cut -d' ' -f1 <<<"$results" | median)
  c=$(cut -d' ' -f2 <<<"$results" | median)
  net=$(awk -v a="$w" -v b="$base_wall" 'BEGIN {printf "%.3f", a - b}')
  wall[$count]=$net
  printf '%-22s %10s %10s %14s\n' "$count (net $net s)" "$w" "$c" \
    "$(awk -v n="$net" -v c="$count" 'BEGIN {printf "%.3f", 1000 * n / c}')"
done
echo "growth from 500 to 2,000 files: $(awk -v a="${wall[500]}" -v b="${wall[2000]}" 'BEGIN {printf "%.1fx (linear: 4x)", b / a}')"
echo "goal: 2,000 files in at most 1 s: $(awk -v t="${wall[2000]}" 'BEGIN {print (t <= 1.0 ? "met" : "not met")}') (${wall[2000]} s)"
