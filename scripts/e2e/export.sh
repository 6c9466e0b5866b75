#!/usr/bin/env bash
# End to end: File > Export As under Wine, in the 64-bit prefix loaded with a
# 64-bit sample machine, driven by runvane-driver.exe.
#
#   scripts/e2e/export.sh [samples/NAME]      default: samples/win10-x64
#
# Each of the five items writes Runvane_Rep_<date>_<time>.<ext> to the
# desktop and asks the success question with its exact text; No (the first
# four) opens nothing, Yes (.htm) opens the file through the shell (the
# prefix's open command for the five extensions is a cmd.exe line that logs
# its argument). The five files equal runvane-scan.exe --format on the same
# machine except for the lines that follow the clock: the generation time,
# and the last boot and uptime of the OS text. With the desktop folder on a
# file system that refuses writes (Z:\sys) each item shows the error box with
# its format's error line; on a full one (a 4 KB tmpfs, when this user may
# mount one) the .htm export fails part-way and leaves no file behind.
#
# The empty-list warning is not reached here: every Windows has msvcrt.dll,
# so the VC++ list is never empty on a real machine; the unit tests cover it
# (tests/core/export_report_test.cpp).
#
# Needs build/win32-tests (runvane.exe, runvane-scan.exe, runvane-driver.exe)
# and the host's runvane-service: the window's one automatic update check
# (ten seconds after start) asks it on loopback, gets the running version
# and stays silent, so no update box can fall among the export boxes
# however long the run takes.
# Prints PASS/FAIL lines and "N passed, N failed"; exits 1 on any failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/display.sh"
e2e_session 1500 "$@"
sample=${1:-samples/win10-x64}
sample=${sample%/}
[ "$(scripts/wine/pick-kind.sh "$sample")" = win64 ] || wine_die "$sample is not a 64-bit sample"
source "$here/opening.sh"
e2e_open runvane-scan.exe

full=$work/full
e2e_cleanup() {
  # A run that stopped part-way leaves the desktop elsewhere: put it back,
  # in the view the 32-bit driver wrote it to.
  if ! grep -qF 'shellfolder Desktop=%USERPROFILE%\Desktop' "$work/driver.out" 2>/dev/null; then
    wine_in "$kind" wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
      /v Desktop /t REG_EXPAND_SZ /d '%USERPROFILE%\Desktop' /f >/dev/null 2>&1 || true
    wine_stop "$kind"
  fi
  mountpoint -q "$full" 2>/dev/null && umount "$full"
}

start=$SECONDS
scripts/wine/load-sample.sh "$kind" "$sample" >/dev/null
prefix=$(wine_prefix_dir "$kind")
user_dir=$(ls -d "$prefix/drive_c/users/"* | grep -v '/Public$' | head -1)
wuser=$(basename "$user_dir")
desktop=$(readlink -f "$user_dir/Desktop")
mkdir -p "$desktop"
rm -f "$desktop"/Runvane_Rep_*

# The shell's open command of the report extensions: log the file it gets.
classes=$work/classes.reg
{
  printf 'Windows Registry Editor Version 5.00\r\n'
  for ext in txt csv json xml htm; do
    printf '\r\n[HKEY_CLASSES_ROOT\\.%s]\r\n@="RunvaneE2E.Report"\r\n' "$ext"
  done
  printf '\r\n[HKEY_CLASSES_ROOT\\RunvaneE2E.Report\\shell\\open\\command]\r\n'
  printf '@="C:\\\\windows\\\\system32\\\\cmd.exe /c echo %%1>>%s\\\\opened.log"\r\n' "${zwork//\\/\\\\}"
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } >"$classes"
wine_in "$kind" wine64 regedit /S "$(wine_zpath "$classes")"

# A desktop on a full file system, where this user may mount one.
mkdir -p "$full"
full_steps=()
if mount -t tmpfs -o size=4k tmpfs "$full" 2>/dev/null; then
  # The HTML report, the largest, is bigger than the 4 KB the disk holds.
  full_steps=("shellfolder:Desktop=$(wine_zpath "$full")" export:4 box:main click:OK)
fi
echo "prefix ready after $((SECONDS - start)) s"

steps=(timeout:600 launch wait-window
       export:0 box:main click:No export:1 box:main click:No export:2 box:main click:No
       export:3 box:main click:No export:4 box:main click:Yes)
for ext in txt csv json xml htm; do
  steps+=("scan:$zwork\\runvane-scan.exe|--format $ext>$zwork\\scan.$ext")
done
steps+=('shellfolder:Desktop=Z:\sys'
        export:0 box:main click:OK export:1 box:main click:OK export:2 box:main click:OK
        export:3 box:main click:OK export:4 box:main click:OK
        "${full_steps[@]}"
        'shellfolder:Desktop=%USERPROFILE%\Desktop'
        command:exit wait-exit:main)

out=$work/driver.out
start_service "$work/service.log"
wine_in "$kind" wine "$work/runvane-driver.exe" "$zwork\\runvane.exe" "${steps[@]}" </dev/null >"$out" 2>"$work/driver.err" || true
# The shell's command runs on its own: give it a bounded while to log.
for _ in $(seq 60); do [ -s "$work/opened.log" ] && break; sleep 1; done
echo "driver ran $((SECONDS - start)) s in all"

source "$here/checks.sh"
check_label="export $(basename "$sample")"
tags=(TXT CSV JSON XML HTM)
exts=(txt csv json xml htm)
# The generation-time line of each format, left out of the comparison, and
# the lines that follow the clock too (last boot, uptime, the JSON report's UTC time).
generated=('^Generated: ' '^Report,Generated,' '^    "generated": ' '^    <generated>' '^<p><strong>Generated:</strong> ')
clocked=('^(Last boot|Uptime): ' '^OS Information,"(Last boot|Uptime)",' '^    "(last_boot|uptime|generated_utc)": '
         '^    <(last_boot|uptime)>' '^(<pre>)?<strong>(Last boot|Uptime):</strong>')

desktop_win="C:\\\\users\\\\$wuser\\\\Desktop\\\\"
success_box() {  # success_box N: the Nth box asked about the Nth format's new file
  local i=$(($1 - 1)) lines
  lines=$(box_lines "$1")
  [[ "$lines" =~ ^box-title:\ Runvane\ \[Export\]$'\n'box-text:\ Report\ saved\ successfully!\\r\\n\\r\\nFile:\ ${desktop_win}(Runvane_Rep_[0-9]{8}_[0-9]{6}\.${exts[$i]})\\r\\n\\r\\nWould\ you\ like\ to\ open\ the\ exported\ ${tags[$i]}\ report\ file\ now\?$'\n'box-buttons:\ Yes\*\ No$ ]] || {
    echo "box $1: $lines" >&2
    return 1
  }
  names[$i]=${BASH_REMATCH[1]}
}
same_as_scan() {  # same_as_scan I: the file equals runvane-scan.exe's, generation line aside
  local f="$desktop/${names[$1]}"
  local skip="${generated[$1]}|${clocked[$1]}"
  [ -f "$f" ] && diff <(grep -avE "$skip" "$work/scan.${exts[$1]}") <(grep -avE "$skip" "$f") >&2 &&
    [ "$(grep -ac "${generated[$1]}" "$f")" = 1 ]
}
error_box() {  # error_box N I: the Nth box is the error box of format I
  local lines
  lines=$(box_lines "$1")
  [[ "$lines" =~ ^box-title:\ Runvane$'\n'box-text:\ Error\ exporting\ ${tags[$2]}\ report:\\r\\n[^\\]+$'\n'box-buttons:\ OK\*$ ]] || {
    echo "box $1: $lines" >&2
    return 1
  }
}

declare -a names
for i in 0 1 2 3 4; do
  check "${exts[$i]}: the success question names the new file on the desktop" success_box $((i + 1))
  check "${exts[$i]}: the file equals runvane-scan.exe --format ${exts[$i]} but for the clock's lines" same_as_scan "$i"
done
check "No opens nothing, Yes opens the .htm file through the shell" eval \
  '[ "$(tr -d "\r" <"$work/opened.log" 2>/dev/null)" = "C:\\users\\$wuser\\Desktop\\${names[4]}" ]'
for i in 0 1 2 3 4; do
  check "${exts[$i]}: an unwritable desktop gives the format's error box" error_box $((i + 6)) "$i"
done
check "the failed exports left the desktop as it was" eval '[ "$(ls "$desktop" | grep -c "^Runvane_Rep_")" = 5 ]'
if ((${#full_steps[@]})); then
  check "htm: a full disk gives the error box and leaves no file" eval \
    'error_box 11 4 && [ -z "$(ls -A "$full")" ]'
else
  echo "SKIP export: a full disk (no tmpfs mount allowed here)"
fi
check "the window closes" eval 'grep -q "^exit 0: 0 " "$out"'
if ((failed)); then
  echo "--- driver output" >&2
  cut -c1-300 "$out" >&2
  tail -20 "$work/driver.err" >&2
fi
verdicts_done
