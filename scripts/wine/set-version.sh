#!/usr/bin/env bash
# Sets the Windows version that programs in a test prefix see, and imports
# any further .reg files in the same registry-editor run.
#
#   scripts/wine/set-version.sh KIND VERSION [EXTRA.reg...]
#
# VERSION: win2k (5.0.2195), winxp (5.1.2600), win7 (6.1.7601),
# win10 (10.0.19045) or any X.Y.BUILD such as 10.0.22631. Wine reports the
# version kept in HKLM\Software\Microsoft\Windows NT\CurrentVersion when no
# "Version" override is set under HKCU\Software\Wine; the override is
# removed so that the exact build reads through. Does nothing when the
# prefix already has that version and no extra files are given.
set -euo pipefail
source "$(dirname "$0")/env.sh"

kind=${1:-}
wine_check_kind "$kind"
name=${2:?usage: set-version.sh KIND VERSION [EXTRA.reg...]}
shift 2
dir=$(wine_prefix_dir "$kind")
[ -d "$dir" ] || wine_die "no $kind prefix yet: run make-prefix.sh $kind first"

case "$name" in
  win2k) version=5.0.2195 csd="Service Pack 4" ;;
  winxp) version=5.1.2600 csd="Service Pack 3" ;;
  win7) version=6.1.7601 csd="Service Pack 1" ;;
  win10) version=10.0.19045 csd="" ;;
  [0-9]*.[0-9]*.[0-9]*) version=$name csd="" ;;
  *) wine_die "unknown Windows version '$name'" ;;
esac
if [ $# -eq 0 ] && [ "$(cat "$dir/runvane-version" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

major_minor=${version%.*}
build=${version##*.}
reg=$(mktemp --suffix=.reg)
out=$(mktemp --suffix=.reg)
trap 'rm -f "$reg" "$out"' EXIT
{
  echo "Windows Registry Editor Version 5.00"
  echo
  echo "[HKEY_CURRENT_USER\\Software\\Wine]"
  echo '"Version"=-'
  # Both views: a 32-bit program under WOW64 reads its own.
  views=("SOFTWARE")
  [ "$kind" = win64 ] && views+=("SOFTWARE\\WOW6432Node")
  for software in "${views[@]}"; do
    echo
    echo "[HKEY_LOCAL_MACHINE\\$software\\Microsoft\\Windows NT\\CurrentVersion]"
    echo "\"CurrentVersion\"=\"$major_minor\""
    echo "\"CurrentBuild\"=\"$build\""
    echo "\"CurrentBuildNumber\"=\"$build\""
    echo "\"CSDVersion\"=\"$csd\""
  done
} >"$reg"

python3 "$(dirname "$0")/reg-to-utf16.py" "$out" "$@" "$reg"
loader=$WINE32_LOADER
[ "$kind" = win64 ] && loader=$WINE64_LOADER
# A session of the prefix that is still ending (wine_stop gives it 20 s)
# would take the registry editor down with it: let it end first.
wine_wait "$kind"
status=0
wine_in "$kind" timeout 300 "$loader" regedit /S "$(wine_zpath "$out")" || status=$?
if [ "$status" -ne 0 ]; then
  echo "set-version: the registry editor ended with status $status in the $kind prefix" >&2
  exit "$status"
fi
wine_wait "$kind"
echo "$version" >"$dir/runvane-version"
