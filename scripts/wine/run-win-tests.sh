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
# every try's output stays in out/logs/win-tests.KIND.PART.tryN.log.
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
  # in out/logs/win-tests.KIND.PART.tryN.log.
  # Without arguments the IP Helper tests run first, in a process of their
  # own: made a few seconds into the whole run, right after the prefix's
  # cold start, the same calls crashed the emulated process (qemu signal
  # 11) in 3 of 10 runs, and in none of 10 this way.
  filters=("--gtest_filter=LiveNetwork.*" "--gtest_filter=-LiveNetwork.*")
  (($#)) && filters=("")
  for part in "${!filters[@]}"; do
    run_status=0
    RUNVANE_WINE_ARCH=$kind RUNVANE_WINE_VERSION=$(cat "$dir/runvane-version") RUNVANE_WINE_TIMEOUT=300 \
      wine_try "win-tests.$kind.$part" 2 "$here/run-exe.sh" "$kind" "$tests" --gtest_color=no ${filters[$part]:+"${filters[$part]}"} "$@" ||
      run_status=$?
    cat "$WINE_TRY_LOG"
    if [ "$run_status" -ne 0 ]; then
      cat "${WINE_TRY_LOG%.log}.err" >&2
      echo "== $kind: the tests failed (status $run_status; logs out/logs/win-tests.$kind.$part.try*)"
    fi
    [ "$run_status" -eq 0 ] || status=1
  done
  echo "== $kind: $((SECONDS - start)) s"
done
exit $status
