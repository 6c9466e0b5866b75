#!/usr/bin/env bash
# Creates the Wine test prefix of a kind once, sets its Windows version, and
# prints the prefix's path.
#
#   scripts/wine/make-prefix.sh win64 [win7|win10|X.Y.BUILD]   64-bit Windows (WOW64)
#   scripts/wine/make-prefix.sh win32 [win2k|winxp|win7|win10|X.Y.BUILD]
#
# The prefix lives in .wine/KIND and is reused by later runs; only a changed
# version is applied again (recorded in .wine/KIND/runvane-version). Without
# a version argument the prefix keeps the one it has (new prefixes: win10
# for win64, winxp for win32). Test settings: Wine's virtual desktop
# (1024x768, so windows get title bars and hiding one does not stall), crash
# dialog off, no Mono/Gecko downloads.
#
set -euo pipefail
source "$(dirname "$0")/env.sh"

kind=${1:-}
wine_check_kind "$kind"
version=${2:-}
dir=$(wine_prefix_dir "$kind")
here=$(dirname "$0")

# One try at creating the prefix: Wine's set-up must end and every process
# of it must be gone within the time limits. Under qemu an emulated set-up
# step now and then waits forever on a service that crashed: that try times
# out (status 124) and the prefix is made again from nothing. A set-up that
# fails is not tried again. (Run through wine_try, where a failing command
# does not end the function: each step returns its own status.)
create_once() {
  local loader=$WINE32_LOADER
  [ "$kind" = win64 ] && loader=$WINE64_LOADER
  wine_stop "$kind"
  rm -rf "$dir"
  mkdir -p "$WINE_ROOT"
  WINEARCH=$kind wine_in "$kind" timeout 400 "$loader" wineboot -i || return
  wine_wait "$kind" 200 || return
  if [ ! -s "$dir/system.reg" ] || [ ! -s "$dir/user.reg" ]; then
    echo "make-prefix: wineboot left no registry in $dir" >&2
    return 1
  fi
}

if [ ! -f "$dir/runvane-ready" ]; then
  start=$SECONDS
  echo "make-prefix: creating $kind prefix in $dir" >&2
  status=0
  wine_try "make-prefix.$kind" 3 create_once || status=$?
  [ "$status" -eq 0 ] || wine_die "the $kind prefix could not be created (status $status; logs out/logs/make-prefix.$kind.try*)"
  settings=$(mktemp --suffix=.reg)
  trap 'rm -f "$settings"' EXIT
  cat >"$settings" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000
REG
  "$here/set-version.sh" "$kind" "${version:-$([ "$kind" = win64 ] && echo win10 || echo winxp)}" "$settings"
  touch "$dir/runvane-ready"
  echo "make-prefix: $kind prefix ready after $((SECONDS - start)) s" >&2
elif [ -n "$version" ]; then
  "$here/set-version.sh" "$kind" "$version"
fi
echo "$dir"
