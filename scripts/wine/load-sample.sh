#!/usr/bin/env bash
# Makes a test prefix look like a sample machine (samples/NAME).
#
#   scripts/wine/load-sample.sh KIND samples/NAME
#
# KIND is win64 or win32 (see pick-kind.sh). Steps, in this order:
#  1. delete every registry key the detectors read, in both roots and (in a
#     64-bit prefix) both views, so nothing of an earlier sample or of Wine
#     itself remains;
#  2. import the sample's .reg files in name order, converted to UTF-16LE
#     Version 5, with the prefix's own registry editor (wine64 in a 64-bit
#     prefix: the 32-bit one would import into the 32-bit view), together
#     with the sample's Windows version, all in one regedit run;
#  3. after wineserver -w (Wine's prefix update could otherwise restore
#     them), create the sample's [files] as empty files and delete from the
#     system folders every probed DLL the sample does not list.
# Creates the prefix first if needed.
set -euo pipefail
source "$(dirname "$0")/env.sh"
here=$(dirname "$0")

kind=${1:-}
wine_check_kind "$kind"
sample=${2:?usage: load-sample.sh KIND samples/NAME}
[ -f "$sample/machine.ini" ] || wine_die "$sample has no machine.ini"
dir=$("$here/make-prefix.sh" "$kind")

# Registry keys the detectors read, below SOFTWARE of each root and view.
detector_keys=(
  'Microsoft\Windows\CurrentVersion\Uninstall'
  'Microsoft\NET Framework Setup'
  'dotnet'
  'ODBC\ODBCINST.INI\ODBC Drivers'
  'Microsoft\DirectX'
  'Microsoft\XNA'
)
# DLLs the detectors probe in the system folders (never msvcrt.dll: every
# program needs it, and every sample lists it).
probed_dlls=(msvcr71 msvcp71 msvcr70 msvcp70 msvcp60 msvcp50 msvcrt40 msvcrt20 msvcrt10 crtdll d3d12 d3d11 d3d10)

version=$(sed -n 's/^[[:space:]]*version[[:space:]]*=[[:space:]]*\([^[:space:];]*\).*/\1/p' "$sample/machine.ini" | head -1)
case "$version" in
  [0-9]*.[0-9]*.[0-9]*) ;;
  *) version=$([ "$kind" = win64 ] && echo win10 || echo winxp) ;;  # "unknown": Wine always answers
esac

reset=$(mktemp --suffix=.reg)
trap 'rm -f "$reset"' EXIT
{
  echo "Windows Registry Editor Version 5.00"
  for root in HKEY_LOCAL_MACHINE HKEY_CURRENT_USER; do
    for software in SOFTWARE 'SOFTWARE\WOW6432Node'; do
      for key in "${detector_keys[@]}"; do
        echo
        echo "[-$root\\$software\\$key]"
      done
    done
  done
} >"$reset"

mapfile -t regs < <(find "$sample" -maxdepth 1 -iname '*.reg' | LC_ALL=C sort)
"$here/set-version.sh" "$kind" "$version" "$reset" "${regs[@]}"

python3 "$here/lay-files.py" "$dir/drive_c" "$sample/machine.ini" "$kind" "${probed_dlls[@]/%/.dll}"
