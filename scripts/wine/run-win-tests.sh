#!/usr/bin/env bash
# Runs the Windows tests (build/win32-tests/tests/runvane_win_tests.exe)
# against the real registry and file system of the test prefixes: once in
# the 64-bit prefix (WOW64) and once in the 32-bit prefix set to Windows
# 2000. Tells the tests what to expect through RUNVANE_WINE_ARCH and
# RUNVANE_WINE_VERSION.
#
#   scripts/wine/run-win-tests.sh [win64|win32...] [-- GTEST_ARGS...]
#
# Exits non-zero when a run fails. Only a run that timed out is tried again;
# every try's output stays in out/logs/win-tests.KIND.tryN.log.
set -euo pipefail
source "$(dirname "$0")/env.sh"
here=$(dirname "$0")
cd "$WINE_REPO"

tests=build/win32-tests/tests/runvane_win_tests.exe
[ -f "$tests" ] || wine_die "$tests is missing: scripts/build.sh win32-tests"
kinds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  kinds+=("$1")
  shift
done
[ $# -gt 0 ] && shift
[ ${#kinds[@]} -gt 0 ] || kinds=(win64 win32)

status=0
for kind in "${kinds[@]}"; do
  case "$kind" in
    win64) version=win10 ;;
    win32) version=win2k ;;
    *) wine_die "unknown prefix kind '$kind'" ;;
  esac
  dir=$("$here/make-prefix.sh" "$kind" "$version")
  start=$SECONDS
  echo "== Windows tests in the $kind prefix (Windows $(cat "$dir/runvane-version"))"
  # The tests take seconds; a start-up hung on an emulated Wine service
  # times out (status 124) and gets one more try. Each try's output is kept
  # in out/logs/win-tests.KIND.tryN.log.
  run_status=0
  RUNVANE_WINE_ARCH=$kind RUNVANE_WINE_VERSION=$(cat "$dir/runvane-version") RUNVANE_WINE_TIMEOUT=300 \
    wine_try "win-tests.$kind" 2 "$here/run-exe.sh" "$kind" "$tests" --gtest_color=no "$@" || run_status=$?
  cat "$WINE_TRY_LOG"
  if [ "$run_status" -ne 0 ]; then
    cat "${WINE_TRY_LOG%.log}.err" >&2
    echo "== $kind: the tests failed (status $run_status; logs out/logs/win-tests.$kind.try*)"
  fi
  [ "$run_status" -eq 0 ] || status=1
  echo "== $kind: $((SECONDS - start)) s"
done
exit $status
