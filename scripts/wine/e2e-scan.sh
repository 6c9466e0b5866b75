#!/usr/bin/env bash
# End to end: for every samples/* with an expected.txt, loads the sample into
# the matching test prefix, scans it with the shipped runvane-scan.exe (no
# --machine: the live machine) and compares its output byte for byte with
# the host's `runvane-scan --machine samples/NAME`; then the same with
# --explain, so that every line's registry view and probed file are the
# ones the live machine read. There the Windows folder of probed files is
# taken out (Wine's is C:\windows whatever the sample names: C:\WINNT) and
# case is ignored.
#
#   scripts/wine/e2e-scan.sh [samples/NAME...]     default: every sample
#
# A sample of a machine Wine cannot be (machine.ini's native_machine =
# arm64: Wine runs no ARM64 Windows) is skipped with a SKIP line.
#
# Needs build/win32 and build/host built. Prints PASS/FAIL per sample and
# "N passed, N failed"; exits 1 when any failed. One prefix per kind serves
# all samples of that kind: each load resets what the detectors read. Only a
# step that timed out is tried again; the logs of every try stay in out/logs.
set -euo pipefail
source "$(dirname "$0")/env.sh"
here=$(dirname "$0")
cd "$WINE_REPO"
source scripts/verdicts.sh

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
for sample in "${samples[@]}"; do
  sample=${sample%/}
  name=$(basename "$sample")
  if grep -Eqi '^[[:space:]]*native_machine[[:space:]]*=[[:space:]]*(arm64|0xaa64)([[:space:];]|$)' "$sample/machine.ini"; then
    echo "SKIP $name (an ARM64 Windows; Wine has none)"
    continue
  fi
  kind=$("$here/pick-kind.sh" "$sample")
  start=$SECONDS
  ok=1
  "$host_scan" --machine "$sample" >"$work/$name.host" || ok=0
  "$host_scan" --machine "$sample" --explain >"$work/$name.explain.host" || ok=0
  # An emulated Wine service now and then hangs a load or a scan's start-up:
  # a step that timed out gets one more try, one that failed none. Every
  # try's output stays in out/logs/e2e-scan.NAME.{load,scan,explain}.tryN.log.
  load_status=0
  wine_try "e2e-scan.$name.load" 2 "$here/load-sample.sh" "$kind" "$sample" || load_status=$?
  if [ "$load_status" -ne 0 ]; then
    ok=0
    cat "${WINE_TRY_LOG%.log}.err" >&2
  fi
  : >"$work/$name.wine"
  : >"$work/$name.err"
  if [ "$ok" = 1 ]; then
    scan_status=0
    RUNVANE_WINE_TIMEOUT=180 wine_try "e2e-scan.$name.scan" 2 "$here/run-exe.sh" "$kind" "$scan_exe" ||
      scan_status=$?
    cp "$WINE_TRY_LOG" "$work/$name.wine"
    cp "${WINE_TRY_LOG%.log}.err" "$work/$name.err"
    [ "$scan_status" -eq 0 ] || ok=0
  fi
  : >"$work/$name.explain.wine"
  if [ "$ok" = 1 ]; then
    explain_status=0
    RUNVANE_WINE_TIMEOUT=180 wine_try "e2e-scan.$name.explain" 2 "$here/run-exe.sh" "$kind" "$scan_exe" --explain ||
      explain_status=$?
    cp "$WINE_TRY_LOG" "$work/$name.explain.wine"
    [ "$explain_status" -eq 0 ] || ok=0
  fi
  cmp -s "$work/$name.host" "$work/$name.wine" || ok=0
  for side in host wine; do
    sed -E 's/^(    from file )[^\\]*\\[^\\]*\\/\1WINDIR\\/' "$work/$name.explain.$side" >"$work/$name.explain.$side.cmp"
  done
  diff -q -i "$work/$name.explain.host.cmp" "$work/$name.explain.wine.cmp" >/dev/null || ok=0
  if [ $ok = 1 ]; then
    pass "$name ($kind, $((SECONDS - start)) s)"
  else
    fail "$name ($kind, $((SECONDS - start)) s)"
    diff -u --label "host --machine $sample" --label "runvane-scan.exe in $kind prefix" \
      "$work/$name.host" "$work/$name.wine" | head -40 || true
    diff -u -i --label "host --machine $sample --explain" --label "runvane-scan.exe --explain in $kind prefix" \
      "$work/$name.explain.host.cmp" "$work/$name.explain.wine.cmp" | head -40 || true
    head -5 "$work/$name.err"
  fi
done
verdicts_done
