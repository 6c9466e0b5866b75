#!/usr/bin/env bash
# End to end: the four result lists of runvane.exe under Wine as a user
# handles them, driven by runvane-driver.exe, in the 64-bit prefix loaded
# with samples/win10-x64.
#
#   scripts/e2e/lists.sh
#
# Checked: Tab moves the keyboard focus through the four lists in order and
# back to the first; a right click opens the context menu on the line under
# the mouse, whose items do, in menu order: Copy (the exact line on the
# clipboard, as Unicode and as ANSI text), Copy All Lists (what
# `runvane-scan --machine samples/win10-x64` prints, with CR LF), and, as the
# fourth, Where Does This Come From? (a box with the lines `runvane-scan
# --explain` prints under that line); Ctrl+C copies the selected line, and
# the context-menu key opens the same menu for the selected line; a
# line wider than its list shows its tooltip when the mouse rests on it.
# (The third item, Search the Web, and Enter are checked by web.sh, which
# captures the addresses the program opens.)
#
# Uses build/win32-tests and the host's runvane-service: the window's one
# automatic update check (ten seconds after start) asks it on loopback, gets
# the running version and stays silent, so the only box is the one asked for.
# Needs build/win32-tests (runvane.exe, runvane-driver.exe) and build/host
# (runvane-scan, runvane-service). Prints
# PASS/FAIL lines and "N passed, N failed"; exits 1 on any failure. Every
# wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/display.sh"
e2e_session 1200 "$@"
source "$here/opening.sh"
e2e_open

start=$SECONDS
wine_load_sample lists "$kind" "$sample"
build/host/runvane-scan --machine "$sample" >"$work/expected.txt"
build/host/runvane-scan --machine "$sample" --explain >"$work/explain.txt"
echo "prefix ready after $((SECONDS - start)) s"
start_service "$work/service.log"

odbc_line="Microsoft Access Text Driver (x64)"
legacy_line="Eclipse Temurin JDK with Hotspot 17.0.9+9"
vc_line="Visual C++ 2015-2022 (x64)"
vc_x86_line="Visual C++ 2015-2022 (x86)"
first_net=$(awk 'NR > 3 { print; exit }' "$work/expected.txt")  # the first line of the first list

steps=(timeout:300 launch wait-window
       "lclick:0=$first_net" wait-focus:0 key:tab wait-focus:1 key:tab wait-focus:2 key:tab wait-focus:3
       key:tab wait-focus:0
       clipboard-clear "rclick:2=$odbc_line" menu-pick:1 clipboard
       clipboard-clear "rclick:3=$legacy_line" menu-pick:2 clipboard
       "rclick:2=$odbc_line" menu-pick:4 box:main click:OK
       "lclick:1=$vc_line" wait-focus:1 clipboard-clear key:ctrl-c clipboard
       "select:1=$vc_x86_line" clipboard-clear key:apps menu-pick:1 clipboard
       "hover:3=$legacy_line"
       command:exit wait-exit:main)
wine_drive lists "$kind" "$work" "${steps[@]}"
out=$WINE_TRY_LOG
echo "driver ran $((SECONDS - start)) s in all"

source "$here/checks.sh"
check_label=lists
# Text as the driver prints it: line breaks as \r\n.
visible_crlf() { awk '{ printf "%s\\r\\n", $0 }' "$1"; }
# The Nth clipboard text read (Unicode and ANSI) is TEXT.
clipboard_is() {
  local unicode ansi
  unicode=$(grep '^clipboard-unicode: ' "$out" | sed -n "$1p")
  ansi=$(grep '^clipboard-ansi: ' "$out" | sed -n "$1p")
  [ "$unicode" = "clipboard-unicode: $2" ] && [ "$ansi" = "clipboard-ansi: $2" ] ||
    { echo "clipboard $1: '$unicode' / '$ansi', expected '$2'" >&2; false; }
}
# The box Where Does This Come From? shows for the line: the line, an empty
# line, then what --explain prints under it, without the indentation.
evidence_box() {
  local from
  from=$(awk -v line="$1" '/^    / { if (on) printf "\\r\\n%s", substr($0, 5); next } { on = ($0 == line) }' \
    "$work/explain.txt")
  [ -n "$from" ] || { echo "runvane-scan --explain has no evidence for '$1'" >&2; return 1; }
  diff <(box_lines 1) <(printf 'box-title: %s\nbox-text: %s\nbox-buttons: %s\n' \
    "Where Does This Come From?" "$1\\r\\n$from" "OK*") >&2
}

# The first five focus lines: the click on list 0, then four times Tab.
check "Tab moves the focus through the four lists in order, and around" eval \
  '[ "$(grep "^focus: list " "$out" | head -5 | cut -d" " -f3 | paste -sd" ")" = "0 1 2 3 0" ]'
check "right click, Copy (item 1): the exact line on the clipboard, Unicode and ANSI" clipboard_is 1 "$odbc_line"
check "right click, Copy All Lists (item 2): what runvane-scan prints, with CR LF" \
  clipboard_is 2 "$(visible_crlf "$work/expected.txt")"
check "right click, Where Does This Come From? (item 4): the lines of runvane-scan --explain" evidence_box "$odbc_line"
check "Ctrl+C copies the selected line of the focused list" clipboard_is 3 "$vc_line"
check "the context-menu key opens the menu for the selected line; its Copy copies it" clipboard_is 4 "$vc_x86_line"
check "a line wider than its list shows a tooltip wider than the list" has "tooltip wider than the list: yes"
check "File > Exit still closes the window" eval 'grep -q "^exit 0: 0 " "$out"'
driver_output_if_failed "${out%.log}.err"
verdicts_done
