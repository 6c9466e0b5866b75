# Sourced by the end-to-end scripts that drive runvane.exe of the
# win32-tests build (lists.sh, check-program.sh, web.sh, network.sh,
# export.sh), after display.sh's e2e_session: their common opening, and the
# driver run that stops at pauses for the script to act.
#
#   e2e_open [EXE...]     build=build/win32-tests; stops (wine_die) unless its
#                         runvane.exe and runvane-driver.exe, each EXE of it
#                         (runvane-scan.exe) and the host's runvane-scan and
#                         runvane-service are built; takes the loopback port
#                         (loopback.sh); kind=win64, sample=samples/win10-x64
#                         unless the script set it; work=a fresh folder, zwork
#                         its Windows path, with the programs copied into it.
#                         On exit: stop_server, wine_stop, the script's own
#                         e2e_cleanup when it defines one, the folder removed.
#   drive_with_pauses ACT STEP...
#                         runs $work/runvane-driver.exe on STEPs, its output in
#                         $out ($work/driver.out) and its errors in
#                         $work/driver.err; at each "pause:...\NAME.go" it
#                         prints, calls ACT NAME, then lets the driver go on.

source "$(dirname "${BASH_SOURCE[0]}")/loopback.sh"

e2e_open() {
  build=build/win32-tests
  local f
  for f in "$build/app/runvane.exe" "$build/tests/e2e/runvane-driver.exe" "${@/#/$build/}" build/host/runvane-scan \
    build/host/service/runvane-service; do
    [ -f "$f" ] || wine_die "$f is missing: scripts/build.sh win32-tests runvane runvane-driver runvane-scan; scripts/build.sh host"
  done
  loopback_port "$build"
  kind=${kind:-win64}
  sample=${sample:-samples/win10-x64}
  work=$(mktemp -d)
  trap e2e_close EXIT
  cp "$build/app/runvane.exe" "$build/tests/e2e/runvane-driver.exe" "${@/#/$build/}" "$work/"
  zwork=$(wine_zpath "$work")
}

e2e_close() {
  stop_server
  wine_stop "$kind"
  if declare -F e2e_cleanup >/dev/null; then e2e_cleanup || true; fi
  rm -rf "$work"
}

drive_with_pauses() {
  local act=$1 driver handled=0 pause pauses
  shift
  out=$work/driver.out
  wine_in "$kind" wine "$work/runvane-driver.exe" "$zwork\\runvane.exe" "$@" </dev/null >"$out" 2>"$work/driver.err" &
  driver=$!
  while kill -0 "$driver" 2>/dev/null; do
    mapfile -t pauses < <(sed -n 's/^paused //p' "$out")
    while ((handled < ${#pauses[@]})); do
      pause=${pauses[handled]##*\\}
      pause=${pause%.go}
      "$act" "$pause"
      touch "$work/$pause.go"
      handled=$((handled + 1))
    done
    sleep 0.3
  done
  wait "$driver" || true
}
