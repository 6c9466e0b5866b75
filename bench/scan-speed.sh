#!/usr/bin/env bash
# How fast a scan is, against the least work it needs: prints figures, is
# not a test.
#
#   bench/scan-speed.sh [RUNS]        (default 5 runs of each program)
#
# For sample machines with 2,000 and 20,000 uninstall entries in each view
# (made by bench/make_big_machine.py) it times, under Wine in a 64-bit prefix
# of its own, interleaved: (a) runvane-scan.exe scanning the prefix, (b)
# runvane-floor.exe doing the registry and file work that scan needs, each
# read once, and (c) runvane-empty.exe, the cost of starting a process,
# which is taken off (a) and (b). It prints the medians, scan/floor for each
# size and the growth from 2,000 to 20,000 entries; then the host figures of
# loading and scanning the same descriptions (processor time) with the peak
# memory, and the loader on a 50 MB export (in UTF-8 and in UTF-16). Under
# qemu (no 32-bit support in the kernel) the programs' own code runs
# emulated and the registry calls natively in wineserver: compare the
# ratios, not the absolute times.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
runs=${1:-5}
export RUNVANE_WINE_ROOT=$repo/.wine-bench
source scripts/wine/env.sh

bash scripts/build.sh host runvane_scan_worklist runvane_scan_bench >/dev/null
# The floor is built like the shipped programs, in their tree, which has no
# benchmarks unless asked for.
cmake --preset win32 -DRUNVANE_BENCH=ON >/dev/null
bash scripts/build.sh win32 runvane-scan runvane-floor runvane-empty >/dev/null
# Another build's scanner may be timed instead (for a before/after figure).
scan_exe=${RUNVANE_BENCH_SCAN_EXE:-build/win32/runvane-scan.exe}
floor_exe=build/win32/bench/runvane-floor.exe
empty_exe=build/win32/bench/runvane-empty.exe
out=out/bench
mkdir -p "$out"

# Seconds the program takes, from start to end, in the prefix.
time_run() {
  local start end
  start=$EPOCHREALTIME
  wine_in win64 "$WINE32_LOADER" "$@" </dev/null >"$out/last-run.txt" 2>&1
  end=$EPOCHREALTIME
  echo "$start $end" | awk '{printf "%.4f\n", $2 - $1}'
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

declare -A scan_net floor_net
for n in 2000 20000; do
  machine=$out/machine-$n
  python3 bench/make_big_machine.py "$n" "$machine"
  build/host/bench/runvane_scan_worklist --machine "$machine" >"$out/work-$n.txt"
  echo "== $n entries per view: loading the prefix"
  bash scripts/wine/load-sample.sh win64 "$machine" >/dev/null
  # One server for all runs, as on a running Windows: no server start in the figures.
  wine_in win64 wineserver -p
  wine_in win64 "$WINE32_LOADER" "$empty_exe" </dev/null >/dev/null 2>&1 || true
  work=$(wine_zpath "$out/work-$n.txt")
  : >"$out/times-$n.txt"
  for ((r = 0; r < runs; r++)); do
    echo "empty $(time_run "$empty_exe")" >>"$out/times-$n.txt"
    echo "floor $(time_run "$floor_exe" "$work")" >>"$out/times-$n.txt"
    echo "scan $(time_run "$scan_exe")" >>"$out/times-$n.txt"
  done
  # The scan must have seen the machine: its summary line names the counts.
  head -1 "$out/last-run.txt"
  empty=$(awk '$1 == "empty" {print $2}' "$out/times-$n.txt" | median)
  floor=$(awk '$1 == "floor" {print $2}' "$out/times-$n.txt" | median)
  scan=$(awk '$1 == "scan" {print $2}' "$out/times-$n.txt" | median)
  scan_net[$n]=$(awk -v a="$scan" -v e="$empty" 'BEGIN {printf "%.3f", a - e}')
  floor_net[$n]=$(awk -v a="$floor" -v e="$empty" 'BEGIN {printf "%.3f", a - e}')
  printf 'median of %d: empty %.3f s, floor %.3f s, scan %.3f s\n' "$runs" "$empty" "$floor" "$scan"
  printf 'without the start: floor %s s, scan %s s, scan/floor %.2f\n' "${floor_net[$n]}" "${scan_net[$n]}" \
    "$(awk -v s="${scan_net[$n]}" -v f="${floor_net[$n]}" 'BEGIN {print s / f}')"
  # A shared virtual machine slows whole runs down now and then; the
  # fastest run of each program is the figure such pauses touch least.
  fastest() { awk -v p="$1" '$1 == p {print $2}' "$out/times-$n.txt" | sort -n | head -1; }
  printf 'fastest runs, without the fastest start: floor %.3f s, scan %.3f s, scan/floor %.2f\n' \
    "$(awk -v a="$(fastest floor)" -v e="$(fastest empty)" 'BEGIN {print a - e}')" \
    "$(awk -v a="$(fastest scan)" -v e="$(fastest empty)" 'BEGIN {print a - e}')" \
    "$(awk -v s="$(fastest scan)" -v f="$(fastest floor)" -v e="$(fastest empty)" 'BEGIN {print (s - e) / (f - e)}')"
  wine_stop win64
done
printf 'growth from 2,000 to 20,000 entries: scan %.1fx, floor %.1fx\n' \
  "$(awk -v a="${scan_net[20000]}" -v b="${scan_net[2000]}" 'BEGIN {print a / b}')" \
  "$(awk -v a="${floor_net[20000]}" -v b="${floor_net[2000]}" 'BEGIN {print a / b}')"

# From start to the visible window (the first scan runs before it shows):
# 2,000 entries per view against a machine with nothing installed.
bash scripts/build.sh win32 runvane runvane-driver >/dev/null
python3 bench/make_big_machine.py 0 "$out/machine-empty" --bare
declare -A window_ms
for machine in empty 2000; do
  bash scripts/wine/load-sample.sh win64 "$out/machine-$machine" >/dev/null
  : >"$out/window-$machine.txt"
  for ((r = 0; r < runs; r++)); do
    xvfb-run -a -s '-screen 0 1024x768x24' env WINEPREFIX="$(wine_prefix_dir win64)" \
      WINEDLLOVERRIDES="$(wine_overrides win64)" timeout 600 "$WINE32_LOADER" \
      build/win32/tests/e2e/runvane-driver.exe "$(wine_zpath build/win32/app/runvane.exe)" \
      launch wait-window command:exit wait-exit:main </dev/null 2>&1 |
      sed -n 's/^window after \([0-9]*\) ms.*/\1/p' >>"$out/window-$machine.txt"
    wine_stop win64
  done
  window_ms[$machine]=$(median <"$out/window-$machine.txt")
done
printf 'window shown after: %s ms with nothing installed, %s ms with 2,000 entries per view (%.2fx)\n' \
  "${window_ms[empty]}" "${window_ms[2000]}" "$(awk -v a="${window_ms[2000]}" -v b="${window_ms[empty]}" 'BEGIN {print a / b}')"

echo "== host: runvane-scan's loading and scanning of the same descriptions"
for n in 2000 20000; do
  echo "-- $n entries per view"
  build/host/bench/runvane_scan_bench "$out/machine-$n" "$runs"
done
# A workstation's SOFTWARE export runs to 50 MB and more: the loader on one
# that size, as UTF-8 text and as regedit writes it (UTF-16 with a BOM).
python3 bench/make_big_machine.py 2000 "$out/machine-50mb" --pad-mb 50
echo "-- 2000 entries per view in a 50 MB export"
build/host/bench/runvane_scan_bench "$out/machine-50mb" "$runs"
python3 bench/make_big_machine.py 2000 "$out/machine-50mb-utf16" --pad-mb 50 --utf16
echo "-- 2000 entries per view in a 50 MB export in UTF-16"
build/host/bench/runvane_scan_bench "$out/machine-50mb-utf16" "$runs"
