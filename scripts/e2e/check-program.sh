#!/usr/bin/env bash
# End to end: File > Check a Program... of runvane.exe under Wine, driven by
# runvane-driver.exe in the 64-bit prefix loaded with samples/win10-x64, on
# test programs built by tests/needs/make_test_programs.sh.
#
#   scripts/e2e/check-program.sh
#
# Checked: the menu item opens the open dialog titled "Check a Program"; the
# file typed there is checked and the verdict shown in the text window with
# its Copy and Close buttons: for newer/Tool.exe (linked as Visual Studio
# 2022 17.10 links, 14.40) the prefix's Visual C++ 2015-2022 (x86) of the
# sample, 14.38.33130.0, is too old: that line comes first, MISSING, with
# the download page under it; every line of the window is one that
# runvane-scan.exe --needs prints for the program in the same prefix (the
# download pages too); Copy
# puts the whole text on the clipboard; for game/Game.exe every MISSING line
# stands above every ok line and the DLL nobody ships is named with the file
# that imports it. Close closes the window's text window and File > Exit the
# window.
#
# Uses build/win32-tests (runvane.exe, runvane-driver.exe, runvane-scan.exe)
# and the host's runvane-service on loopback, so that the automatic update
# check stays silent. Prints PASS/FAIL lines and "N passed, N failed"; exits
# 1 on any failure. Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/display.sh"
e2e_session 1200 "$@"
source "$here/opening.sh"
e2e_open runvane-scan.exe
bash tests/needs/make_test_programs.sh "$work/programs"
tool="$zwork\\programs\\newer\\Tool.exe"
game="$zwork\\programs\\game\\Game.exe"

start=$SECONDS
wine_load_sample check-program "$kind" "$sample"
echo "prefix ready after $((SECONDS - start)) s"
start_service "$work/service.log"

steps=(timeout:300 launch wait-window
       "scan:$zwork\\runvane-scan.exe|--needs \"$tool\">$zwork\\tool.txt"
       command:check-program "open-file:$tool" text-window clipboard-clear text-copy clipboard click:OK
       command:check-program "open-file:$game" text-window click:OK
       command:exit wait-exit:main)
wine_drive check-program "$kind" "$work" "${steps[@]}"
out=$WINE_TRY_LOG
echo "driver ran $((SECONDS - start)) s in all"

source "$here/checks.sh"
check_label=check-program
# The Nth text window's text, one line each, line breaks back as they were.
window_lines() {
  grep '^text-window-text: ' "$out" | sed -n "$1p" | sed 's/^text-window-text: //; s/\\r\\n/\n/g'
}
first_need_lines() { window_lines 1 | sed -n '2,3p'; }
same_lines_as_scan() {
  diff <(window_lines 1 | grep . | sort) <(tr -d '\r' <"$work/tool.txt" | grep . | sort) >&2
}
missing_first() {
  window_lines 2 | awk '/^  ok / { ok = 1 } /^  MISSING / && ok { bad = 1 } END { exit bad || !ok }'
}

check "the menu item opens the open dialog titled Check a Program" eval \
  '[ "$(grep -c "^open dialog: Check a Program$" "$out")" = 2 ]'
check "runvane-scan.exe --needs under Wine finds the program missing a runtime (exit 1)" has "scanned: exit 1"
check "the text window is titled Check a Program, with Copy and Close (default)" eval \
  'has "text-window-title: Check a Program" && has "text-window-buttons: &Copy Close*"'
check "the too-old Visual C++ 2015-2022 (x86) comes first, MISSING, with its download page" eval \
  '[ "$(first_need_lines)" = "  MISSING  Visual C++ 2015-2022 (x86) >= 14.40  found 14.38.33130.0  vcruntime140.dll
           download: https://learn.microsoft.com/cpp/windows/latest-supported-vc-redist" ]'
check "the window says what runvane-scan.exe --needs says of the program" same_lines_as_scan
check "Copy puts the whole text on the clipboard, Unicode and ANSI" eval \
  '[ "$(grep "^text-window-text: " "$out" | sed -n 1p | sed "s/^text-window-text: //")" = \
     "$(grep "^clipboard-unicode: " "$out" | sed "s/^clipboard-unicode: //")" ] &&
   [ "$(grep "^clipboard-unicode: " "$out" | sed "s/^clipboard-unicode: //")" = \
     "$(grep "^clipboard-ansi: " "$out" | sed "s/^clipboard-ansi: //")" ]'
check "Game.exe: every MISSING line above every ok line" missing_first
check "Game.exe: the DLL nobody ships is named with the file that imports it" eval \
  'window_lines 2 | grep -Fxq "  MISSING  bink2w32.dll                          not in the program'"'"'s folder or the system folder  imported by Game.exe"'
check "Close closes the text window; File > Exit the window" eval \
  '[ "$(grep -c "^clicked OK$" "$out")" = 2 ] && grep -q "^exit 0: 0 " "$out"'
driver_output_if_failed "${out%.log}.err"
verdicts_done
