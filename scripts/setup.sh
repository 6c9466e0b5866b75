#!/usr/bin/env bash
# Installs what building and testing Runvane needs on a Debian 12 machine,
# once: compilers, GoogleTest sources, Boost's headers (Beast and Asio, for
# the web service), hivex (runvane-scan reads offline Windows installations'
# hive files), nlohmann-json (reading JSON reports back), dpkg-dev (the package its test
# builds), SQLite, libpq, libssl (SHA-256) and a PostgreSQL server (runvane-fleet and its tests),
# the MinGW-w64 cross compiler, Wine (64- and 32-bit), Xvfb and the tools the
# Wine tests drive windows with; for the runtime check's tests, the 64-bit
# MinGW-w64 C compiler (64-bit test programs) and a few of Mono's .NET
# assemblies (real CLR metadata).
#   scripts/setup.sh release   also what releasing needs: lintian for the
#                              package, debootstrap for its check in a
#                              clean Debian root (scripts/check-package.sh)
set -euo pipefail

need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
if [ "${1:-}" = release ]; then
  for pkg in lintian debootstrap; do
    have_pkg "$pkg" || need+=("$pkg")
  done
fi
for pkg in cmake g++ make googletest ccache pkgconf libboost-dev libhivex-dev nlohmann-json3-dev \
           libsqlite3-dev libpq-dev libssl-dev postgresql \
           g++-mingw-w64-i686 gcc-mingw-w64-x86-64-win32 mingw-w64-x86-64-dev libmono-system-xml-linq4.0-cil \
           wine wine64 wine32:i386 \
           xvfb xauth xdotool imagemagick python3 python3-pefile fonts-wine qemu-user-static \
           libxml2-utils python3-html5lib chromium dpkg-dev; do
  have_pkg "$pkg" || need+=("$pkg")
done

if ((${#need[@]})); then
  echo "setup: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  if ! dpkg --print-foreign-architectures | grep -qx i386; then $SUDO dpkg --add-architecture i386; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

# 32-bit Windows programs need Wine's 32-bit loader, a 32-bit Linux
# program. Some kernels are built without 32-bit emulation; there the
# loader runs through qemu's user-mode emulator, registered for 32-bit
# x86 programs with binfmt_misc.
if ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
    $SUDO mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  fi
  if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
    echo 'setup: this kernel runs no 32-bit programs; registering qemu-i386 for them'
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' |
      $SUDO tee /proc/sys/fs/binfmt_misc/register >/dev/null
  fi
  /usr/lib/wine/wine --version >/dev/null 2>&1 || { echo "setup: 32-bit Wine still cannot start" >&2; exit 1; }
fi
