#!/usr/bin/env bash
# Runs a Windows program in a test prefix and passes on its standard output
# and exit status.
#
#   scripts/wine/run-exe.sh KIND PROGRAM.exe [ARGS...]
#
# PROGRAM is a Unix path; 32-bit and 64-bit programs both work. The output
# goes through a file, never a terminal (Wine would add escape sequences),
# and not through a pipe either: Wine's service processes, started along
# with the first program of a prefix, inherit its standard output and would
# hold a pipe open after the program ended. Environment variables are passed
# on to the program. A program still running after RUNVANE_WINE_TIMEOUT
# seconds (default 600) is ended with the prefix's other processes, and the
# status is 124. Creates the prefix first if needed.
set -euo pipefail
source "$(dirname "$0")/env.sh"

kind=${1:-}
wine_check_kind "$kind"
program=${2:?usage: run-exe.sh KIND PROGRAM.exe [ARGS...]}
shift 2
"$(dirname "$0")/make-prefix.sh" "$kind" >/dev/null

loader=$WINE32_LOADER
if i686-w64-mingw32-objdump -f "$program" 2>/dev/null | grep -q 'x86-64'; then loader=$WINE64_LOADER; fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
wine_in "$kind" timeout "${RUNVANE_WINE_TIMEOUT:-600}" "$loader" "$program" "$@" </dev/null >"$out" ||
  status=$?
cat "$out"
if [ "$status" -eq 124 ]; then
  # Timed out: often a start-up that waits forever on an emulated Wine
  # service. End the prefix's processes so that a new try starts clean.
  echo "run-exe: $program did not finish in ${RUNVANE_WINE_TIMEOUT:-600} s" >&2
  wine_stop "$kind"
fi
exit "$status"
