#!/usr/bin/env bash
# End to end: runvane.exe's Network menu under Wine, driven by
# runvane-driver.exe as a user would, against the web service on loopback.
#
#   scripts/e2e/network.sh
#
# Uses build/win32-tests (its runvane.exe asks a service at
# http://127.0.0.1:PORT/..., RUNVANE_SERVICE_ADDRESS of the win32-tests
# preset; its runvane-scan.exe) and build/host/service/runvane-service, which
# this script starts on that port. Checked, in the 64-bit prefix loaded with
# samples/win10-x64:
#  - Public IP Address shows what the service answered for ?pubip (the
#    caller's address on loopback: 127.0.0.1);
#  - Network Info and Network Shares show their boxes, with the texts
#    `runvane-scan.exe --network` prints in the same prefix (WMI's adapters
#    and the share list as Wine reports them, or their fallback texts), and
#    Network Info names the host's own IPv4 address;
#  - with the service stopped (port closed), and with a listener that never
#    answers, Public IP Address shows 0.0.0.0 within 12 s, and the window
#    answers after.
# Then, in the 32-bit prefix loaded with samples/win2000-x86 (Windows 2000):
# Network Info comes from the IP Helper list (real under Wine: the host's
# adapters) and the DNS values of the sample's TCP/IP parameters, as
# runvane-scan.exe --network prints it there.
# Prints PASS/FAIL lines and "N passed, N failed"; exits 1 on any failure.
# Every wait is bounded; a port still taken (web.sh of another tree) is
# waited for, two minutes at most.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/display.sh"
e2e_session 1200 "$@"
source "$here/opening.sh"
e2e_open runvane-scan.exe
# In the 32-bit prefix Wine's virtual desktop crashes (see window.sh): the
# run there uses plain X windows and gives the prefix its setting back.
legacy_used=""
e2e_cleanup() {
  if [ -n "$legacy_used" ]; then
    wine_stop win32
    wine_in win32 wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1 || true
    wine_stop win32
  fi
}
start=$SECONDS
scripts/wine/load-sample.sh "$kind" "$sample" >/dev/null
echo "prefix ready after $((SECONDS - start)) s"

# What the console prints for the same machine, before the window starts.
RUNVANE_WINE_TIMEOUT=300 scripts/wine/run-exe.sh "$kind" "$build/runvane-scan.exe" --network \
  >"$work/network.txt" 2>"$work/scan.err" || true

# Menu command ids (app/window_ids.h): the Network menu is group 3.
public=$((1300 + 3 * 100 + 0))
info=$((1300 + 3 * 100 + 2))
shares=$((1300 + 3 * 100 + 3))
# Network Info and Network Shares come first: after a web request the
# emulated (qemu) 32-bit program crashed in its next WMI query in about one
# run of four ("uncaught target signal 11"), also with the resolver thread
# gone; the console program, without a web request before, never did.
steps=(timeout:120 launch wait-window
       "command:$info" box:main click:OK
       "command:$shares" box:main click:OK
       "command:$public" box:main click:OK
       "pause:$zwork\\stopped.go" "command:$public" box:main elapsed click:OK
       "pause:$zwork\\hang.go" "command:$public" box:main elapsed click:OK
       mark command:rescan wait-ready command:exit wait-exit:main)

# At each pause the service goes; before "hang" a listener that never answers comes.
act() {
  stop_server
  if [ "$1" = hang ]; then start_listener "$work/answer.log" python3 "$here/answer_server.py" "$port" hang; fi
}
start_service "$work/service.log"
drive_with_pauses act "${steps[@]}"
stop_server
echo "driver ran $((SECONDS - start)) s in all"
echo "Public IP Address without an answer shown after (ms): $(sed -n 's/^elapsed \([0-9]*\) ms$/\1/p' "$out" | paste -sd ' ')"

# Windows 2000: Network Info from the IP Helper list.
legacy_used=1
start=$SECONDS
scripts/wine/load-sample.sh win32 samples/win2000-x86 >/dev/null
wine_in win32 wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
wine_stop win32
RUNVANE_WINE_TIMEOUT=300 scripts/wine/run-exe.sh win32 "$build/runvane-scan.exe" --network \
  >"$work/network-2000.txt" 2>"$work/scan-2000.err" || true
out2000=$work/driver-2000.out
wine_in win32 timeout 600 "$WINE32_LOADER" "$work/runvane-driver.exe" "$zwork\\runvane.exe" timeout:300 \
  launch wait-window "command:$info" box:main click:OK command:exit wait-exit:main \
  </dev/null >"$out2000" 2>"$work/driver-2000.err" || true
echo "Windows 2000 session ran $((SECONDS - start)) s"

source "$here/checks.sh"
check_label=network
# legacy_box_ok: the Windows 2000 box is the adapter text of --network there;
# when it names an adapter, its address is one the host's adapters have
# (GetAdaptersInfo is real under Wine) and the DNS lines are the sample's
# NameServer value. Where the 32-bit prefix runs emulated, Wine's network
# service is not there and GetAdaptersInfo answers 2: "Unknown".
legacy_box_ok() {
  python3 - "$out2000" "$work/network-2000.txt" "$(ip -4 -o addr show | awk '$2 != "lo" {print $4}' | cut -d/ -f1 | paste -sd ' ')" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
boxes = [(lines[i][11:], lines[i + 1][10:], lines[i + 2][13:])
         for i in range(len(lines) - 2) if lines[i].startswith("box-title: ")]
text = open(sys.argv[2], "rb").read().decode("utf-8")
host = sys.argv[3].split()
adapter = text.split("\r\n\r\n")
want = "Unknown" if text.startswith("Unknown\r\n") else "\r\n\r\n".join(adapter[:6])
problems = []
if len(boxes) != 1:
    sys.exit("%d boxes" % len(boxes))
title, shown, buttons = boxes[0]
shown = shown.replace("\\r", "\r").replace("\\n", "\n").replace("\\t", "\t")
if title != "Runvane [Network Info]": problems.append("title %r" % title)
if buttons != "OK*": problems.append("buttons %r" % buttons)
if shown != want: problems.append("box %r, --network %r" % (shown, want))
if shown != "Unknown":
    ip = [l[len("IP Address: "):] for l in shown.split("\r\n") if l.startswith("IP Address: ")]
    if not ip or ip[0] not in host: problems.append("address %r, the host has %r" % (ip, host))
    if "\r\nDNS1: 192.168.0.1\r\nDNS2: 194.25.2.129" not in shown: problems.append("DNS lines of %r" % shown)
for p in problems: print("  " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
}
# box_is N TITLE TEXT: the Nth box has this title, this text (line breaks
# as \r\n) and one OK button.
box_is() {
  diff <(grep -A2 "^box-title: " "$out" | grep -v '^--$' | sed -n "$((($1 - 1) * 3 + 1)),$(($1 * 3))p") \
    <(printf 'box-title: %s\nbox-text: %s\nbox-buttons: OK*\n' "$2" "$3") >&2
}
# The two texts of --network: the adapter text (up to its DNS2 line, or
# "Unknown") and the share list, line breaks made visible as the driver
# prints them.
scan_part() {  # scan_part adapter|shares
  python3 - "$work/network.txt" "$1" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("utf-8")
if text.startswith("Unknown\r\n\r\n"):
    adapter, rest = "Unknown", text[len("Unknown\r\n\r\n"):]
else:
    at = text.find("\r\nDNS2: ")
    end = text.find("\r\n\r\n", at + 2) if at >= 0 else -1
    if end < 0: sys.exit("no adapter text in --network: %r" % text)
    adapter, rest = text[:end], text[end + 4:]
shares = rest if rest != "No Shared resources found!\r\n" else rest[:-2]
part = adapter if sys.argv[2] == "adapter" else shares
print(part.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t"))
PY
}
adapter_text=$(scan_part adapter || true)
shares_text=$(scan_part shares || true)
check "Public IP Address shows the service's answer for ?pubip (127.0.0.1)" eval \
  'box_is 3 "Runvane [Public IP Address]" "127.0.0.1" && grep -q "127.0.0.1 GET /[^ ]*?pubip 200" "$work/service.log"'
check "Network Info shows the adapter text runvane-scan.exe --network prints" eval \
  '[ -n "$adapter_text" ] && box_is 1 "Runvane [Network Info]" "$adapter_text"'
# WMI's adapter rows are the host's interfaces under Wine, with their real
# addresses (IPv6 listed first): Network Info names the host's IPv4 address,
# also when an interface without an address comes first.
host_ipv4=$(ip -4 -o addr show | awk '$2 != "lo" {print $4}' | cut -d/ -f1 | paste -sd ' ')
real_adapter() {
  local ip
  ip=$(grep -o 'IP Address: [^\]*' <<<"$adapter_text" | head -1 | sed 's/^IP Address: //')
  if [ -z "$host_ipv4" ]; then
    [ "$adapter_text" = Unknown ]
  else
    [ -n "$ip" ] && [[ " $host_ipv4 " == *" $ip "* ]] || { echo "address '$ip', the host has $host_ipv4" >&2; false; }
  fi
}
check "Network Info shows the host's real adapter and IPv4 address (${host_ipv4:-none})" real_adapter
check "Network Shares shows the share list runvane-scan.exe --network prints (or its fallback)" eval \
  '[ -n "$shares_text" ] && box_is 2 "Runvane [Network Shares]" "$shares_text"'
elapsed=($(sed -n 's/^elapsed \([0-9]*\) ms$/\1/p' "$out"))
check "service stopped: Public IP Address shows 0.0.0.0 within 12 s (${elapsed[0]:-?} ms)" eval \
  'box_is 4 "Runvane [Public IP Address]" "0.0.0.0" && [ -n "${elapsed[0]:-}" ] && [ "${elapsed[0]}" -lt 12000 ]'
check "a listener that never answers: 0.0.0.0 within 12 s (${elapsed[1]:-?} ms)" eval \
  'box_is 5 "Runvane [Public IP Address]" "0.0.0.0" && [ -n "${elapsed[1]:-}" ] && [ "${elapsed[1]}" -lt 12000 ]'
check "the window answers after (File > Rescan fills it again) and ends with status 0" eval \
  'has ready && grep -q "^exit 0: 0 " "$out"'
check "Windows 2000: Network Info from the IP Helper list and the TCP/IP parameters, as --network prints it" \
  legacy_box_ok
driver_output_if_failed "$work/driver.err"
if ((failed)); then
  echo "--- runvane-scan.exe --network" >&2
  cat "$work/network.txt" "$work/scan.err" >&2
  echo "--- Windows 2000 driver output and --network" >&2
  cat "$out2000" "$work/driver-2000.err" "$work/network-2000.txt" "$work/scan-2000.err" >&2
fi
verdicts_done
