#!/usr/bin/env bash
# End to end: runvane.exe's web commands under Wine against the web service
# on loopback, driven by runvane-driver.exe as a user would.
#
#   scripts/e2e/web.sh
#
# Uses build/win32-tests: its runvane.exe is built against a service at
# http://127.0.0.1:PORT/... (RUNVANE_SERVICE_ADDRESS of the win32-tests
# preset), and build/host/service/runvane-service, which this script starts
# on that port and stops at the end. The browser is Wine's winebrowser with
# HKCU\Software\Wine\WineBrowser "Browsers" pointing at a script that writes
# each address it is given to a file. Checked, in the 64-bit prefix loaded
# with samples/win10-x64:
#  - the automatic check ten seconds after start asks the service (?ver) and
#    stays silent at 2.5.0; About shows its text;
#  - every Help link item, Visit Our Website and a left double-click on a
#    list line open exactly the expected addresses, and so do the lists'
#    context menu item Search the Web and Enter on a line; a double-click
#    notice after a right-button press searches nothing;
#  - Help > Check for Updates for each answer: the up-to-date box, the offer
#    (declined), and the failure box for bad answers, a closed port and a
#    listener that never answers (within 12 s, the window answering after);
#  - an accepted offer opens the download page and ends the program; with
#    the port closed the automatic check shows the failure box.
# Prints PASS/FAIL lines and "N passed, N failed"; exits 1 on any failure.
# Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/display.sh"
e2e_session 1500 "$@"
source "$here/opening.sh"
e2e_open
setting() { sed -n "s/^$1=//p" "$build/generated/web_settings.txt"; }
service_url=$(setting service)

start_version() {  # start_version VERSION: runvane-service answering ?ver with it
  sed "s/^version = .*/version = $1/" service/pages.conf >"$work/pages-$1.conf"
  start_service "$work/service.log" "$work/pages-$1.conf"
}
start_answer() {  # start_answer STATUS BODY | hang
  start_listener "$work/answer.log" python3 "$here/answer_server.py" "$port" "$@"
}
e2e_cleanup() {
  wine_in "$kind" wine reg delete 'HKCU\Software\Wine\WineBrowser' /v Browsers /f >/dev/null 2>&1 || true
  wine_stop "$kind"
}

urls=$work/urls.txt
: >"$urls"
cat >"$work/browser.sh" <<EOF
#!/bin/sh
printf '%s\n' "\$1" >>"$urls"
EOF
chmod +x "$work/browser.sh"

start=$SECONDS
scripts/wine/load-sample.sh "$kind" "$sample" >/dev/null
wine_in "$kind" wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/browser.sh" /f >/dev/null
echo "prefix ready after $((SECONDS - start)) s"

# Menu command ids (app/window_ids.h): Help's items 7, 9, 11 and the six
# link submenus, groups 8 to 13.
help_id() { echo $((1300 + $1 * 100 + $2)); }
visit=$(help_id 7 7)
check=$(help_id 7 9)
about=$(help_id 7 11)
sections=(netrds vcrds dx xna odbc legacy)
items=(6 4 2 2 8 6)
zurls="$zwork\\urls.txt"

# The answer cases of Help > Check for Updates, in order: name, what
# listens on the port, the box expected, the button pressed.
cases=(
  "newer|service 2.5.1|offer 2.5.1|No"
  "older|service 2.4.9|latest|OK"
  "padded|answer 200 ' 2.6.0\\r\\n'|offer 2.6.0|No"
  "six-characters|answer 200 10.0.0|failed|OK"
  "word|answer 200 abcde|failed|OK"
  "short|answer 200 2.5|failed|OK"
  "empty|answer 200 ''|failed|OK"
  "status-404|answer 404 no-such-page|failed|OK"
  "status-500|answer 500 2.5.1|failed|OK"
  "closed|closed|failed|OK"
  "hang|hang|failed|OK"
)

steps=(timeout:300 launch wait-window "pause:$zwork\\auto.go" "command:$about" box:main windows click:OK)
n=0
for s in "${!sections[@]}"; do
  for ((i = 0; i < items[s]; i++)); do
    n=$((n + 1))
    steps+=("command:$(help_id $((8 + s)) "$i")" "wait-lines:$zurls=$n")
  done
done
steps+=("command:$visit" "wait-lines:$zurls=$((n + 1))"
        "dblclick:1=Visual C++ 2015-2022 (x64)" "wait-lines:$zurls=$((n + 2))"
        "rclick:1=Visual C++ 2015-2022 (x86)" menu-close dblclk-notify:1 "command:$visit" "wait-lines:$zurls=$((n + 3))"
        "rclick:1=Visual C++ 2015-2022 (x86)" menu-pick:3 "wait-lines:$zurls=$((n + 4))"
        "lclick:0=.NET Framework 4.8" wait-focus:0 key:enter "wait-lines:$zurls=$((n + 5))"
        "command:$check" box:main click:OK)
for c in "${cases[@]}"; do
  IFS='|' read -r name _ _ button <<<"$c"
  steps+=("pause:$zwork\\case-$name.go" "command:$check" box:main elapsed "click:$button")
done
steps+=(mark command:rescan wait-ready
        "pause:$zwork\\yes.go" "command:$check" box:main click:Yes "wait-lines:$zurls=$((n + 6))" wait-exit:main
        "pause:$zwork\\closed-at-start.go" launch wait-window box:last click:OK command:exit wait-exit:last)

start_version 2.5.0

# Acts at each pause of the driver, then lets it go on.
act() {
  case $1 in
    auto) # the automatic check: its request reached the service
      for _ in $(seq 600); do
        grep -q ' GET [^ ]*?ver ' "$work/service.log" && return 0
        sleep 0.1
      done ;;
    case-*)
      local c name listener
      for c in "${cases[@]}"; do
        IFS='|' read -r name listener _ _ <<<"$c"
        [ "case-$name" = "$1" ] || continue
        stop_server
        case $listener in
          service\ *) start_version "${listener#service }" ;;
          answer\ *) eval "start_answer ${listener#answer }" ;;
          hang) start_answer hang ;;
          closed) ;;
        esac
      done ;;
    yes) stop_server; start_version 2.5.1 ;;
    closed-at-start) stop_server ;;
  esac
}
drive_with_pauses act "${steps[@]}"
stop_server
echo "driver ran $((SECONDS - start)) s in all"
echo "Check for Updates answered after (ms): $(sed -n 's/^elapsed \([0-9]*\) ms$/\1/p' "$out" | paste -sd ' ')"

source "$here/checks.sh"
check_label=web
box_is() {  # box_is N TITLE TEXT BUTTONS
  diff <(box_lines "$1") <(printf 'box-title: %s\nbox-text: %s\nbox-buttons: %s\n' "$2" "$3" "$4") >&2
}
url_is() {  # url_is LINE ADDRESS
  [ "$(sed -n "$1p" "$urls")" = "$2" ] || { echo "address $1: '$(sed -n "$1p" "$urls")', expected '$2'" >&2; false; }
}
about_text='Runvane v2.5.0\r\nRunvane\r\n\r\nThis utility scans for installed:\r\n  • .NET Framework runtimes\r\n  • VC++ Redistributables\r\n  • ODBC Drivers/Connectors\r\n  • Legacy Software and Components\r\n  • and many more additional features...\r\n\r\nUseful for troubleshooting missing runtime\r\ndependencies and application startup errors.\r\n\r\nTip: Double-click any item to search Google'
latest_text='You are running the latest version (2.5.0).\r\n\r\nNo update is available at this time.'
offer_text() { echo "A new version of Runvane is available!\\r\\n\\r\\nCurrent version: 2.5.0\\r\\nLatest version: $1\\r\\n\\r\\nWould you like to download the latest version now?"; }
expect_box() {  # expect_box N offer VERSION|latest|failed
  case $2 in
    offer) box_is "$1" Runvane "$(offer_text "$3")" "Yes* No" ;;
    latest) box_is "$1" Runvane "$latest_text" "OK*" ;;
    failed) box_is "$1" Runvane "$update_failed_text" "OK*" ;;
  esac
}

check "the automatic check asks the service for ?ver and stays silent at 2.5.0; About shows its text" eval \
  'grep -q "127.0.0.1 GET /[^ ]*?ver 200" "$work/service.log" && has "windows: 1 boxes: 1" && box_is 1 "About..." "$about_text" "OK*"'
help_ok() {
  local line=0 s i
  for s in "${!sections[@]}"; do
    for ((i = 0; i < items[s]; i++)); do
      line=$((line + 1))
      url_is $line "${service_url}?section=${sections[s]}&index=$i" || return 1
    done
  done
}
check "the $n Help link items open the service with their section and index" help_ok
check "Visit Our Website opens the home page" url_is $((n + 1)) "$(setting home)"
check "a left double-click searches for the line" url_is $((n + 2)) "$(setting search)Visual+C%2B%2B+2015-2022+%28x64%29"
check "a double-click notice after a right press searches nothing" eval \
  'url_is $((n + 3)) "$(setting home)" && [ "$(wc -l <"$urls")" -eq $((n + 6)) ]'
check "the context menu's Search the Web (item 3) searches for the line right-clicked" \
  url_is $((n + 4)) "$(setting search)Visual+C%2B%2B+2015-2022+%28x86%29"
check "Enter on a line searches for it, as a left double-click does" \
  url_is $((n + 5)) "$(setting search).NET+Framework+4.8"
check "Check for Updates at 2.5.0: the up-to-date box" expect_box 2 latest
box=3
for c in "${cases[@]}"; do
  IFS='|' read -r name listener expected _ <<<"$c"
  # shellcheck disable=SC2086
  check "Check for Updates, $name ($listener): $expected" expect_box $box $expected
  box=$((box + 1))
done
hang_ms=$(grep '^elapsed ' "$out" | tail -1 | sed 's/^elapsed \([0-9]*\) ms$/\1/')
check "a listener that never answers: the failure box within 12 s (${hang_ms:-?} ms)" \
  eval '[ -n "$hang_ms" ] && [ "$hang_ms" -lt 12000 ]'
check "the window answers after the hang (File > Rescan fills it again)" has ready
check "an accepted offer opens the download page and ends the program" eval \
  'expect_box $box offer 2.5.1 && has "clicked Yes" && url_is $((n + 6)) "$(setting download)" && grep -q "^exit 0: 0 " "$out"'
check "with the port closed the automatic check shows the failure box" eval \
  'expect_box $((box + 1)) failed && grep -q "^exit 1: 0 " "$out"'
driver_output_if_failed "$work/driver.err"
if ((failed)); then
  echo "--- addresses opened" >&2
  cat "$urls" >&2
fi
verdicts_done
