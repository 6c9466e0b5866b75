#!/usr/bin/env bash
# End to end: runvane.exe's window and command line under Wine, driven by
# runvane-driver.exe as a user would, in one Wine session per case set.
#
#   scripts/e2e/window.sh win64|win2k|winxp [SHOT.png]
#
# win64: the 64-bit prefix loaded with samples/win10-x64. The window's lists
#   and summary line must equal `build/host/runvane-scan --machine
#   samples/win10-x64`, also after File > Rescan; a second start ends
#   silently; Alt+F4 leaves the window open; Power > Restart declined does
#   nothing; File > Exit closes it; -? and -foo show their boxes; a confirmed
#   Power > Restart ends the Wine session of the test prefix (never the host).
# win2k, winxp: the 32-bit prefix loaded with samples/win2000-x86 or
#   samples/winxp-x86 (which set the Windows version): start-up (lists equal
#   the host's runvane-scan of the sample), second start, /H, -foo, and
#   Windows NT 4.0 refused with its message.
# win64 and win2k then run the launcher menus in a second session: Tools >
#   Registry Editor, Command Prompt and PowerShell 7 (a pwsh.exe placed in
#   the native system folder) show their windows (win64), Tools >
#   System Configuration shows the Windows 2000 notice (win2k), a Control
#   Panel item whose program Wine lacks shows "Error: " with the system's
#   description and the window stays; every started program is ended by its
#   process id and none is left running.
# win64, winxp: also HW Info and OS Info, in a second session: each box's
#   title and text against `runvane-scan.exe --info` in the same prefix; and
#   --info under a German locale and New York time against UTC.
#
# Needs build/win32 (runvane.exe, runvane-driver.exe) and build/host. Prints PASS/FAIL lines and "N passed, N failed"; exits 1 on
# any failure. Every wait is bounded.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

case=${1:?usage: window.sh win64|win2k|winxp [SHOT.png]}
shot=${2:-}

source "$here/display.sh"
e2e_session 2700 "$@"
build=build/win32
for f in "$build/app/runvane.exe" "$build/tests/e2e/runvane-driver.exe"; do
  [ -f "$f" ] || wine_die "$f is missing: scripts/build.sh win32"
done
[ -x build/host/runvane-scan ] || wine_die "build/host/runvane-scan is missing: scripts/build.sh host"

case $case in
  win64) kind=win64 sample=samples/win10-x64 ;;
  win2k) kind=win32 sample=samples/win2000-x86 ;;
  winxp) kind=win32 sample=samples/winxp-x86 ;;
  *) wine_die "unknown case set '$case'" ;;
esac

# In the 32-bit prefix Wine's virtual desktop window (drawn by explorer.exe,
# emulated there under qemu) crashes, and every window created on it fails
# with BadWindow: the runs there use plain X windows, and the prefix gets its
# desktop setting back at the end.
desktop_off() {
  wine_in win32 wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  wine_stop win32
}
desktop_back() {
  wine_stop win32
  wine_in win32 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || true
  wine_stop win32
}

work=$(mktemp -d)
native_system=$(wine_prefix_dir "$kind")/drive_c/windows/system32
trap 'wine_stop "$kind"; [ "$kind" = win32 ] && desktop_back; rm -f "$native_system/pwsh.exe"; rm -rf "$work"' EXIT
# The programs run from the work folder: the driver finds them by Windows path.
cp "$build/app/runvane.exe" "$build/tests/e2e/runvane-driver.exe" "$work/"
cp "$work/runvane.exe" "$work/runvane-nt4.exe"
zwork=$(wine_zpath "$work")

start=$SECONDS
wine_load_sample "window.$case" "$kind" "$sample"
build/host/runvane-scan --machine "$sample" >"$work/expected.txt"
[ "$kind" = win32 ] && desktop_off
echo "prefix ready after $((SECONDS - start)) s"

# Steps of the driver, by case set (see tests/e2e/runvane_driver_main.cpp).
# This build asks the maker's service, which no test machine reaches: ten
# seconds after each window appears its automatic update check shows the
# failure box. Every session waits for that box and closes it first, so that
# no later box step can meet it in place of its own, however slow the run.
steps=(timeout:300)
if [ "$kind" = win64 ]; then
  steps+=(launch wait-window update-box:main dump "pause:$zwork\\shot.go"
          mark command:rescan wait-ready dump
          launch:-? wait-exit:1 windows
          altf4 command:restart box:main click:No windows
          command:exit wait-exit:main windows
          launch:-? box:last click:OK wait-exit:last
          launch:-foo box:last click:OK wait-exit:last
          launch wait-window update-box:last command:restart box:last click:Yes wait-exit:last)
else
  steps+=(launch wait-window update-box:main dump "pause:$zwork\\shot.go"
          launch:-? wait-exit:1 windows
          command:exit wait-exit:main windows
          launch:/H box:last click:OK wait-exit:last
          launch:-foo box:last click:OK wait-exit:last
          "appversion:runvane-nt4.exe=nt40" "exe:$zwork\\runvane-nt4.exe" launch box:last click:OK wait-exit:last)
fi

# One run of the driver, its output into this try's log (wine_try's: a
# file, as Wine's services inherit the handles of the first program of a
# session and would hold a pipe open). The driver bounds each of its waits;
# a session that hangs as a whole (an emulated Wine service) is ended after
# 900 s, and that run, status 124, is tried once more from a fresh session.
# The driver's own failures are the checks' to judge, never a reason to run
# it again.
run_driver() {
  local log=$WINE_TRY_LOG driver status=0
  rm -f "$work/shot.go"
  # A new try starts from a session without the hung one's processes.
  [[ "$log" == *.try1.log ]] || wine_stop "$kind"
  wine_in "$kind" timeout 900 "$WINE32_LOADER" "$work/runvane-driver.exe" "$zwork\\runvane.exe" "${steps[@]}" \
    </dev/null &
  driver=$!
  until grep -q -e '^paused' -e '^FAIL' -e '^done' "$log" 2>/dev/null || ! kill -0 $driver 2>/dev/null; do sleep 0.5; done
  if grep -q '^paused' "$log"; then
    [ -n "$shot" ] && import -window root "$shot" && echo "screenshot: $shot" >&2
    touch "$work/shot.go"
  fi
  wait $driver || status=$?
  # A confirmed restart ends the session, the driver with it: not a time-out.
  [ "$status" -eq 124 ] && return 124
  return 0
}
driver_status=0
wine_try "window.$case.driver" 2 run_driver || driver_status=$?
out=$WINE_TRY_LOG
[ "$driver_status" -eq 0 ] || echo "the driver timed out in every try (status $driver_status)" >&2
echo "driver ran $((SECONDS - start)) s in all"

source "$here/checks.sh"
check_label=$case
# The Nth dump (1-based) of the window's lists.
nth_dump() {
  awk -v n="$1" '/^begin-dump$/{k++; on=(k==n); next} /^end-dump$/{on=0; next} on' "$out"
}
same_as() { diff -u "$2" <(nth_dump "$1") >&2; }
# The Nth launched process (from 0) ended with exit code 0.
exit_of() { grep -q "^exit $1: 0 " "$out"; }
# The Nth "windows:" line: program windows and message boxes at that step.
windows_at() { grep "^windows: " "$out" | sed -n "$1p"; }
# Title, text and buttons of the Nth message box the driver saw.

# The boxes runvane.exe should show, as the program's own code builds them
# (build/host/tests/runvane-e2e-facts), in the lines the driver prints.
help_box=$(wine_facts box '-?')
help_box_slash=$(wine_facts box /H)
unknown_box=$(wine_facts box -foo)
restart_box=$(wine_facts menu-box restart)
version_box=$(wine_facts version-box)
box_is() {  # box_is N EXPECTED_LINES
  diff <(box_lines "$1") <(printf '%s\n' "$2") >&2
}

check "the automatic update check shows its failure box (the maker's service is out of reach)" \
  has "update check: $update_failed_text"
check "window shows the header" eval 'has "caption: Runvane" && has "title: Runvane" && has "subtitle: Runvane" && has "usrtype: Admin mode"'
if [ "$kind" = win64 ]; then
  check "lists and summary equal runvane-scan --machine $sample" same_as 1 "$work/expected.txt"
  check "File > Rescan gives the same again" eval 'has "marked" && same_as 2 "$work/expected.txt"'
  check "a second start (with -?) ends silently" eval 'exit_of 1 && [ "$(windows_at 1)" = "windows: 1 boxes: 0" ]'
  check "Alt+F4 leaves the window open; Restart asks, No does nothing" eval \
    'box_is 1 "$restart_box" && has "clicked No" && [ "$(windows_at 2)" = "windows: 1 boxes: 0" ]'
  check "File > Exit closes the window" eval 'exit_of 0 && [ "$(windows_at 3)" = "windows: 0 boxes: 0" ]'
  check "-? shows the help box" eval 'box_is 2 "$help_box" && exit_of 2'
  check "-foo shows the unknown-option box" eval 'box_is 3 "$unknown_box" && exit_of 3'
  # Wine carries out ExitWindowsEx by ending the session of the prefix: every
  # top-level window is asked (lParam 0: a restart or shutdown, not a
  # log-off), then the prefix's processes end, the driver among them. The
  # driver's watcher may hear of it while it still waits for the box to go,
  # and end before it says "clicked Yes": the end-of-session messages are
  # the proof that Yes restarted.
  check "Restart confirmed ends the session of the test prefix" eval \
    'box_is 4 "$restart_box" && has "end-session query: lParam 0" && has "end-session: ending"'
else
  check "lists and summary equal runvane-scan --machine $sample" same_as 1 "$work/expected.txt"
  check "a second start (with -?) ends silently" eval 'exit_of 1 && [ "$(windows_at 1)" = "windows: 1 boxes: 0" ]'
  check "File > Exit closes the window" eval 'exit_of 0 && [ "$(windows_at 2)" = "windows: 0 boxes: 0" ]'
  check "/H shows the help box" eval 'box_is 1 "$help_box_slash" && exit_of 2'
  check "-foo shows the unknown-option box" eval 'box_is 2 "$unknown_box" && exit_of 3'
  check "Windows NT 4.0 is refused" eval 'box_is 3 "$version_box" && exit_of 4'
fi

# Tools and Control Panel, in a driver session of their own (the win64 steps
# above end theirs with a restart). Every program a menu starts is ended
# again by its process id, and none may be left running.
lout=$work/launchers.out
if [ "$case" != winxp ]; then
  lsteps=(timeout:300 launch wait-window update-box:main)
  if [ "$kind" = win64 ]; then
    lsteps+=(command:tools:4 tool-window:regedit.exe end-tools tools
             command:tools:0 tool-window:cmd.exe end-tools tools
             command:tools:1 tool-window:pwsh.exe end-tools tools
             syserror:2 command:cpanel:1 box:main click:OK windows)
  else
    lsteps+=(command:tools:6 box:main click:OK command:rescan wait-ready tools
             syserror:2 command:cpanel:15 box:main click:OK windows)
  fi
  lsteps+=(tools command:exit wait-exit:main)
  wine_stop "$kind"
  # PowerShell 7 in the native system folder, where a 32-bit program does not
  # see it by name: Wine's own 64-bit Notepad under its name stands in.
  [ "$kind" = win64 ] && cp "$native_system/notepad.exe" "$native_system/pwsh.exe"
  wine_in "$kind" wine "$work/runvane-driver.exe" "$zwork\\runvane.exe" "${lsteps[@]}" </dev/null >"$lout" 2>>"$work/driver.err" || true
  lhas() { grep -Fxq -- "$1" "$lout"; }
  exit_of_l() { grep -q "^exit $1: 0 " "$lout"; }
  # The Nth "tool processes:" line.
  tools_at() { grep "^tool processes: " "$lout" | sed -n "$1p"; }
  # The Nth message box of this session, and the system's description of error 2.
  lbox_is() { diff <(grep -A2 "^box-title: " "$lout" | grep -v '^--$' | sed -n "$(( ($1 - 1) * 3 + 1 )),$(( $1 * 3 ))p") \
                   <(printf 'box-title: %s\nbox-text: %s\nbox-buttons: %s\n' "$2" "$3" "$4") >&2; }
  not_found=$(sed -n 's/^syserror 2: //p' "$lout")
  if [ "$kind" = win64 ]; then
    check "Tools > Registry Editor shows its window; ended by its process id" eval \
      'lhas "tool window: regedit.exe" && [ "$(tools_at 1)" = "tool processes: 0" ]'
    check "Tools > Command Prompt shows its window; ended by its process id" eval \
      'lhas "tool window: cmd.exe" && [ "$(tools_at 2)" = "tool processes: 0" ]'
    check "Tools > PowerShell starts PowerShell 7 from the native system folder" eval \
      'lhas "tool window: pwsh.exe" && [ "$(tools_at 3)" = "tool processes: 0" ]'
    check "Control Panel > Computer Management (no mmc.exe) shows the system's error; the program goes on" eval \
      '[ -n "$not_found" ] && lbox_is 1 "Runvane" "Error: $not_found" "OK*" && lhas "windows: 1 boxes: 0" && exit_of_l 0'
  else
    notice="'msconfig' is not supported on Windows 2000.\r\n\r\nThis feature requires Windows XP or newer."
    check "Tools > System Configuration on Windows 2000 shows its notice and starts nothing" eval \
      'lbox_is 1 "Runvane" "$notice" "OK*" && [ "$(tools_at 1)" = "tool processes: 0" ]'
    check "Control Panel > System Information (no winmsd.exe) shows the system's error; the program goes on" eval \
      '[ -n "$not_found" ] && lbox_is 2 "Runvane" "Error: $not_found" "OK*" && lhas "windows: 1 boxes: 0" && exit_of_l 0'
  fi
  check "no program started from the menus is left running" eval 'lhas "done" && [ "$(tools_at \$)" = "tool processes: 0" ]'
fi

# HW Info and OS Info (win64, winxp): a second session of the driver opens
# both boxes and closes them; their texts must be what runvane-scan.exe
# --info prints in the same prefix. Uptime and last boot are read at two
# moments: the uptime may have grown by the minutes between, and the boot
# moment (now minus the tick count) may straddle a second.
if [ "$case" = win64 ] || [ "$case" = winxp ]; then
  info_out=$work/info-driver.out
  wine_in "$kind" timeout 600 "$WINE32_LOADER" "$work/runvane-driver.exe" "$zwork\\runvane.exe" timeout:300 \
    launch wait-window update-box:main command:hwinfo box:main click:OK command:osinfo box:main click:OK \
    command:exit wait-exit:main </dev/null >"$info_out" 2>"$work/info-driver.err" || true
  RUNVANE_WINE_TIMEOUT=300 scripts/wine/run-exe.sh "$kind" "$build/runvane-scan.exe" --info \
    >"$work/info.txt" 2>"$work/info-scan.err" || true
  # same_info N WHICH: the Nth box of the info session is the WHICH text (hw or os) of --info.
  same_info() {
    python3 - "$info_out" "$work/info.txt" "$1" "$2" <<'PY'
import datetime, re, sys
driver, scan, n, which = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
lines = open(driver, encoding="utf-8").read().split("\n")
boxes = [(lines[i][11:], lines[i + 1][10:], lines[i + 2][13:])
         for i in range(len(lines) - 2) if lines[i].startswith("box-title: ")]
text = open(scan, "rb").read().decode("utf-8")
hw, _, os_text = text.partition("\r\n\r\nName: ")
want_title = "Runvane [HW Information]" if which == "hw" else "Runvane [OS Information]"
os_text = os_text[:-2] if os_text.endswith("\r\n") else os_text
want = hw if which == "hw" else ("Name: " + os_text if os_text else "")
if len(boxes) < n:
    sys.exit("no box %d" % n)
title, shown, buttons = boxes[n - 1]
shown = shown.replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")
problems = []
if title != want_title: problems.append("title %r" % title)
if buttons != "OK*": problems.append("buttons %r" % buttons)
got_lines, want_lines = shown.split("\r\n"), want.split("\r\n")
if len(got_lines) != len(want_lines) or not want: problems.append("%d lines, --info has %d" % (len(got_lines), len(want_lines)))
def seconds(uptime):  # "1 Day, 2 Hours, 3 Minutes, 4 Seconds"
    d, h, m, s = (int(x) for x in re.findall(r"\d+", uptime))
    return ((d * 24 + h) * 60 + m) * 60 + s
def moment(stamp):  # MM?DD?YYYY HH?MM?SS with the locale's separators
    mo, d, y, h, mi, s = (int(x) for x in re.findall(r"\d+", stamp))
    return datetime.datetime(y, mo, d, h, mi, s).timestamp()
for got, exp in zip(got_lines, want_lines):
    if got.startswith("Uptime: ") and exp.startswith("Uptime: "):
        if not 0 <= seconds(exp) - seconds(got) <= 900: problems.append("%r then %r" % (got, exp))
    elif got.startswith("Last boot: ") and exp.startswith("Last boot: "):
        if abs(moment(exp) - moment(got)) > 1: problems.append("%r vs %r" % (got, exp))
    elif got != exp:
        problems.append("box %r, --info %r" % (got, exp))
for p in problems: print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  }
  check "HW Info box equals runvane-scan.exe --info" same_info 1 hw
  check "OS Info box equals runvane-scan.exe --info" same_info 2 os
  # The locale and the time zone follow the environment Wine starts a
  # program with: German separators, and New York time for the install
  # date and the last boot, as the host's time-zone database has it.
  LC_ALL=de_DE.UTF-8 TZ=America/New_York wine_in "$kind" timeout 300 "$WINE32_LOADER" "$build/runvane-scan.exe" \
    --info </dev/null >"$work/info-de.txt" 2>/dev/null || true
  TZ=UTC wine_in "$kind" timeout 300 "$WINE32_LOADER" "$build/runvane-scan.exe" --info \
    </dev/null >"$work/info-utc.txt" 2>/dev/null || true
  german_new_york() {
    python3 - "$work/info-utc.txt" "$work/info-de.txt" <<'PY'
import datetime, re, sys, zoneinfo
def values(path):
    text = open(path, "rb").read().decode("utf-8")
    return [tuple(line.split(": ", 1)) for line in text.split("\r\n") if ": " in line]
utc, de = values(sys.argv[1]), values(sys.argv[2])
if not utc or [k for k, _ in utc] != [k for k, _ in de]:
    sys.exit("the two runs print different lines")
zone = zoneinfo.ZoneInfo("America/New_York")
def in_new_york(stamp):  # "MM/DD/YYYY HH:MM:SS" in UTC -> German form in New York
    t = datetime.datetime.strptime(stamp, "%m/%d/%Y %H:%M:%S").replace(tzinfo=datetime.timezone.utc)
    return t.astimezone(zone).strftime("%m.%d.%Y %H:%M:%S")
problems = []
for (key, plain), (_, german) in zip(utc, de):
    if key == "Uptime" or plain == "Unknown":
        continue
    if key == "CPU Speed" and plain.endswith(" GHz"):
        want = [plain.replace(".", ",")]
    elif key == "BIOS Date":
        want = [plain.replace("/", ".")]
    elif key == "Installed on":
        want = [in_new_york(plain)]
    elif key == "Last boot":  # two readings of the boot moment may straddle a second
        t = datetime.datetime.strptime(plain, "%m/%d/%Y %H:%M:%S")
        want = [in_new_york((t + datetime.timedelta(seconds=d)).strftime("%m/%d/%Y %H:%M:%S")) for d in (0, -1, 1)]
    else:
        want = [plain]
    if german not in want:
        problems.append("%s: %r in UTC, %r in German New York (want %r)" % (key, plain, german, want[0]))
for p in problems: print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  }
  check "LC_ALL=de_DE.UTF-8 and TZ=America/New_York: German separators, New York times" german_new_york
  if ((failed)); then
    echo "--- info driver output" >&2
    cat "$info_out" "$work/info-scan.err" >&2
  fi
fi
if ((failed)); then
  echo "--- driver output" >&2
  cat "$out" >&2
  [ -f "$lout" ] && echo "--- driver output, launchers" >&2 && cat "$lout" >&2
  [ -f "$work/driver.err" ] && tail -20 "$work/driver.err" >&2
  tail -20 "${out%.log}.err" >&2
fi
verdicts_done
