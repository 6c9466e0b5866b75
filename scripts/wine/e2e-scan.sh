#!/usr/bin/env bash
# End to end: for every samples/* with an expected.txt, loads the sample into
# the matching test prefix, scans it with the shipped runvane-scan.exe (no
# --machine: the live machine) and compares its output byte for byte with
# the host's `runvane-scan --machine samples/NAME`.
#
#   scripts/wine/e2e-scan.sh [samples/NAME...]     default: every sample
#
# Needs build/win32 and build/host built. Prints PASS/FAIL per sample and
# "N passed, N failed"; exits 1 when any failed. One prefix per kind serves
# all samples of that kind: each load resets what the detectors read.
set -euo pipefail
source "$(dirname "$0")/env.sh"
here=$(dirname "$0")
cd "$WINE_REPO"

scan_exe=build/win32/runvane-scan.exe
host_scan=build/host/runvane-scan
[ -f "$scan_exe" ] || wine_die "$scan_exe is missing: scripts/build.sh win32"
[ -x "$host_scan" ] || wine_die "$host_scan is missing: scripts/build.sh host"

if [ $# -gt 0 ]; then
  samples=("$@")
else
  mapfile -t samples < <(for e in samples/*/expected.txt; do dirname "$e"; done)
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
for sample in "${samples[@]}"; do
  sample=${sample%/}
  name=$(basename "$sample")
  kind=$("$here/pick-kind.sh" "$sample")
  start=$SECONDS
  ok=1
  "$host_scan" --machine "$sample" >"$work/$name.host" || ok=0
  # An emulated Wine service now and then hangs a load: one more try.
  if ! "$here/load-sample.sh" "$kind" "$sample" >"$work/$name.load" 2>&1 &&
    ! "$here/load-sample.sh" "$kind" "$sample" >"$work/$name.load" 2>&1; then
    ok=0
    cat "$work/$name.load" >&2
  fi
  # A scan takes seconds; a start-up hung on an emulated Wine service gets
  # one more try.
  scan_status=0
  for try in 1 2; do
    scan_status=0
    RUNVANE_WINE_TIMEOUT=180 "$here/run-exe.sh" "$kind" "$scan_exe" >"$work/$name.wine" 2>"$work/$name.err" ||
      scan_status=$?
    [ "$scan_status" -eq 124 ] || break
  done
  [ "$scan_status" -eq 0 ] || ok=0
  cmp -s "$work/$name.host" "$work/$name.wine" || ok=0
  if [ $ok = 1 ]; then
    passed=$((passed + 1))
    echo "PASS $name ($kind, $((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    echo "FAIL $name ($kind, $((SECONDS - start)) s)"
    diff -u --label "host --machine $sample" --label "runvane-scan.exe in $kind prefix" \
      "$work/$name.host" "$work/$name.wine" | head -40 || true
    head -5 "$work/$name.err"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
