#!/usr/bin/env bash
# Starts runvane.exe under Wine on a sample machine.
#
#   scripts/e2e/show.sh [samples/NAME]      default: samples/win10-x64
#
# With a display ($DISPLAY set) the window opens for the user and the script
# ends when it is closed. Without one it runs under Xvfb: it prints the
# window's summary line and its four lists as read from the window, saves a
# screenshot (out/runvane-window.png, path printed) with the mouse resting on
# the longest line and its tooltip showing the whole line, closes the window with
# File > Exit and exits 0. Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
sample=${1:-samples/win10-x64}

# With a display of the user's own the window opens there.
source "$here/display.sh"
[ -n "${DISPLAY:-}" ] || on_private_display 1200 "$@"

source "$repo/scripts/wine/env.sh"
cd "$repo"
exe=build/win32/app/runvane.exe
driver=build/win32/tests/e2e/runvane-driver.exe
[ -f "$exe" ] && [ -f "$driver" ] || wine_die "build/win32 is not built: scripts/build.sh win32"
# Loading a sample asks the host tool which files a scan probes.
[ -x build/host/tests/runvane-e2e-facts ] || wine_die "build/host is not built: scripts/build.sh host runvane-e2e-facts"

kind=$(scripts/wine/pick-kind.sh "$sample")
echo "Loading $sample into the $kind Wine prefix..." >&2
wine_load_sample show "$kind" "$sample"
trap 'wine_stop "$kind"' EXIT

if [ -z "${RUNVANE_E2E_INSIDE:-}" ]; then
  echo "Starting runvane.exe; close its window to end." >&2
  wine_in "$kind" wine "$exe" </dev/null >/dev/null 2>&1 || true
  exit 0
fi

echo "Starting runvane.exe under Xvfb (a 32-bit Wine session starts slowly here)..." >&2
mkdir -p out
shot=$repo/out/runvane-window.png
work=$(mktemp -d)
trap 'wine_stop "$kind"; rm -rf "$work"' EXIT
out=$work/driver.out
# Output through a file: Wine's services would hold a pipe open. Before the
# screenshot the mouse rests on the longest line, whose tooltip shows it whole
# (a tooltip that does not come within 30 s leaves the picture without one).
wine_in "$kind" wine "$driver" "$(wine_zpath "$exe")" timeout:300 launch wait-window dump \
  timeout:30 hover:widest timeout:300 "pause:$(wine_zpath "$work")\\shot.go" command:exit wait-exit:main \
  </dev/null >"$out" 2>"$work/driver.err" &
pid=$!
until grep -q -e '^paused' -e '^FAIL' "$out" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do sleep 0.5; done
grep -q '^paused' "$out" && import -window root "$shot"
touch "$work/shot.go"
wait $pid || true
if ! grep -q '^exit 0: ' "$out"; then
  cat "$out" >&2
  wine_die "the window did not run as expected"
fi
awk '/^begin-dump$/{on=1; next} /^end-dump$/{on=0} on' "$out"
echo
echo "Screenshot: $shot"
