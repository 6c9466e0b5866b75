#!/usr/bin/env bash
# runvane-scan --needs on the test programs (make_test_programs.sh) against
# the sample machines: each output and exit status as tests/needs/expected/
# holds them, the same read from an offline installation (--windows-root),
# and damaged programs ending with exit status 2 and one line.
#   check_verdicts.sh RUNVANE_SCAN PROGRAMS_DIR RUNVANE_REG2HIVE
set -uo pipefail
scan=$(realpath "$1")
programs=$(realpath "$2")
reg2hive=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
samples=$(cd "$here/../../samples" && pwd)
expected=$here/expected
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/../../scripts/verdicts.sh"

# NAME SAMPLE STATUS ARGS...: the output against expected/NAME, the exit status against STATUS.
check_needs() {
  local name=$1 sample=$2 want=$3
  shift 3
  local status=0
  (cd "$programs" && "$scan" --machine "$samples/$sample" --needs "$@") >"$work/$name" 2>"$work/$name.err" || status=$?
  [ "$status" = "$want" ] || fail "$name: exit status $status, expected $want ($(cat "$work/$name.err"))"
  diff -u "$expected/$name" "$work/$name" || fail "$name: output differs from expected/$name"
}

check_needs win10-game.txt win10-x64 1 game
check_needs win10-game.json win10-x64 1 game --format json
check_needs win2000-game.txt win2000-x86 1 game
check_needs win10-ucrt.txt win10-x64 0 ucrt
check_needs win10-newer.txt win10-x64 1 newer/Tool.exe
check_needs win2000-ucrt.txt win2000-x86 1 ucrt
check_needs win10-x64.txt win10-x64 0 x64
check_needs win2000-x64.txt win2000-x86 1 x64/Tool64.exe
check_needs win10-dotnet.txt win10-x64 0 dotnet
check_needs win2000-dotnet.txt win2000-x86 1 dotnet
# ARM64 Windows 11 runs x86 and x64 programs emulated, each with the runtimes
# of its own architecture; an ARM64 program needs the ARM64 ones.
check_needs win11-arm64-game.txt win11-arm64 1 game
check_needs win11-arm64-x64.txt win11-arm64 0 x64
check_needs win11-arm64-arm64.txt win11-arm64 1 arm64
check_needs win10-arm64.txt win10-x64 1 arm64
# Windows' own parts by version, on descriptions that do not list them: an
# API set of Windows 8 and one the table does not know, a DLL of Vista.
check_needs win7-apiset.txt win7-x86 1 apiset
check_needs win10-apiset.txt win10-x64 0 apiset
check_needs win2000-apiset.txt win2000-x86 1 apiset
# 64-bit DLLs beside a 32-bit program, the runtime still judged without them.
check_needs win10-wrong.txt win10-x64 1 wrong
check_needs win10-wrong.json win10-x64 1 wrong --format json
# A plug-in's host is provided by the program that loads it.
check_needs win10-plugin.txt win10-x64 0 plugin/addon.node
check_needs win10-plugin.json win10-x64 0 plugin/addon.node --format json

# The same game on an offline disk made from the sample, by its Windows path.
root=$work/root
"$reg2hive" "$samples/win10-x64" "$root" >/dev/null || fail "runvane-reg2hive failed"
mkdir -p "$root/Games"
cp -r "$programs/game" "$root/Games/Example"
status=0
"$scan" --windows-root "$root" --needs 'C:\Games\Example' >"$work/offline" 2>&1 || status=$?
[ "$status" = 1 ] || fail "offline: exit status $status, expected 1"
sed 's|^game/Game.exe|C:\\Games\\Example\\Game.exe|' "$expected/win10-game.txt" | diff -u - "$work/offline" ||
  fail "offline: output differs from expected/win10-game.txt with the Windows path"

# Damaged and foreign files: exit status 2, one line naming the file.
game=$programs/game/Game.exe
size=$(stat -c %s "$game")
damaged=$work/damaged
mkdir -p "$damaged"
for cut in 1 64 200 300 400 600 1000 $((size / 2)); do head -c "$cut" "$game" >"$damaged/cut-$cut.exe"; done
python3 - "$game" "$damaged" <<'PY'
import random, sys
data = open(sys.argv[1], "rb").read()
rng = random.Random(19)
for n in range(40):
    flipped = bytearray(data)
    for _ in range(8):
        i = rng.randrange(0, min(len(data), 4096))
        flipped[i] ^= 1 << rng.randrange(8)
    open(f"{sys.argv[2]}/flip-{n}.exe", "wb").write(flipped)
PY
printf 'hello\n' >"$damaged/text.exe"
cut_failures=0
for file in "$damaged"/*.exe; do
  status=0
  "$scan" --machine "$samples/win10-x64" --needs "$file" >"$work/out" 2>"$work/err" || status=$?
  case $status in
    0 | 1) continue ;;  # a flip that left every table readable
    2) ;;
    *)
      fail "$(basename "$file"): exit status $status"
      continue
      ;;
  esac
  cut_failures=$((cut_failures + 1))
  [ "$(wc -l <"$work/err")" = 1 ] || fail "$(basename "$file"): not one line: $(cat "$work/err")"
  grep -q "^runvane-scan: $file: " "$work/err" || fail "$(basename "$file"): the line does not name the file"
done
for cut in 1 64 200; do
  grep -q . <(
    "$scan" --machine "$samples/win10-x64" --needs "$damaged/cut-$cut.exe" 2>&1 >/dev/null
  ) || fail "cut-$cut.exe: no error line"
done
[ "$cut_failures" -ge 9 ] || fail "only $cut_failures damaged files were refused"
status=0
"$scan" --machine "$samples/win10-x64" --needs "$work/no-such-file" 2>"$work/err" >/dev/null || status=$?
[ "$status" = 2 ] || fail "a missing path: exit status $status"

verdicts_ok && echo "needs verdicts: all as expected"
verdicts_ok
