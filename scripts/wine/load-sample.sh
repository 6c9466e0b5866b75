#!/usr/bin/env bash
# Makes a test prefix look like a sample machine (samples/NAME).
#
#   scripts/wine/load-sample.sh KIND samples/NAME
#
# KIND is win64 or win32 (see pick-kind.sh). What to lay down comes from the
# sample itself and from the program's own code, never from a list here:
#  1. the registry keys a scan of the sample opens (runvane-e2e-facts
#     read-keys, each below no other: the uninstall roots, the framework
#     setup keys, the driver lists, where Wine keeps values of its own such
#     as its DirectX version) are deleted, together with those recorded for
#     the previous sample loaded into this prefix (runvane-sample-keys), so
#     that nothing of an earlier sample or of Wine itself remains where the
#     scan reads. Keys the sample only adds values to (the system
#     description under Windows NT\CurrentVersion, which Wine needs whole)
#     are not deleted: the import sets the sample's values there;
#  2. the sample's .reg files are imported in name order, converted to
#     UTF-16LE Version 5, with the prefix's own registry editor (wine64 in a
#     64-bit prefix: the 32-bit one would import into the 32-bit view),
#     together with the sample's Windows version, all in one regedit run;
#  3. after wineserver -w (Wine's prefix update could otherwise restore
#     them), the sample's [files] are created as empty files, and every file
#     a scan of the sample probes (runvane-e2e-facts probed-files, the
#     detectors' own probes) that the sample does not list is deleted.
# Creates the prefix first if needed. Needs build/host (runvane-e2e-facts).
set -euo pipefail
source "$(dirname "$0")/env.sh"
here=$(dirname "$0")

kind=${1:-}
wine_check_kind "$kind"
sample=${2:?usage: load-sample.sh KIND samples/NAME}
[ -f "$sample/machine.ini" ] || wine_die "$sample has no machine.ini"
lines() { [ -z "$1" ] || printf '%s\n' "$1"; }  # no line for no text
probed_text=$(wine_facts probed-files "$sample")
mapfile -t probed < <(lines "$probed_text")
mapfile -t regs < <(find "$sample" -maxdepth 1 -iname '*.reg' | LC_ALL=C sort)
keys_text=$(wine_facts read-keys "$sample")
mapfile -t keys < <(lines "$keys_text")
dir=$("$here/make-prefix.sh" "$kind")
record=$dir/runvane-sample-keys

version=$(sed -n 's/^[[:space:]]*version[[:space:]]*=[[:space:]]*\([^[:space:];]*\).*/\1/p' "$sample/machine.ini" | head -1)
case "$version" in
  [0-9]*.[0-9]*.[0-9]*) ;;
  *) version=$([ "$kind" = win64 ] && echo win10 || echo winxp) ;;  # "unknown": Wine always answers
esac

reset=$(mktemp --suffix=.reg)
trap 'rm -f "$reset"' EXIT
previous=()
[ -f "$record" ] && mapfile -t previous <"$record"
{
  echo "Windows Registry Editor Version 5.00"
  for key in "${previous[@]}" "${keys[@]}"; do
    echo
    echo "[-$key]"
  done
} >"$reset"

# Until the import is done, either sample's keys may be in the prefix.
printf '%s\n' "${previous[@]}" "${keys[@]}" | awk 'NF && !seen[tolower($0)]++' >"$record"
"$here/set-version.sh" "$kind" "$version" "$reset" "${regs[@]}"
printf '%s\n' "${keys[@]}" >"$record"

python3 "$here/lay-files.py" "$dir/drive_c" "$sample/machine.ini" "${probed[@]}"
