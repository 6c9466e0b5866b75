#!/usr/bin/env bash
# Installs runvane-tools_VERSION_amd64.deb as an administrator would and uses
# it: every runvane-* program answers --version with the package's version,
# and runvane-service started with its unit's ExecStart line answers ?ver
# over HTTP on the loopback address the line names, then stops on SIGTERM.
#   scripts/check-package.sh DEB          in a clean Debian 12 root made with
#                                         debootstrap (from deb.debian.org):
#                                         apt-get install ./DEB in it, the
#                                         programs run in it through chroot
#   scripts/check-package.sh --light DEB  dpkg -i into an empty root
#                                         (dpkg --root), the programs run from
#                                         it with this machine's libraries
# Needs root. The debootstrapped root is kept as bookworm-root.tar in the
# release cache (~/.cache/runvane-release, or $RUNVANE_RELEASE_CACHE) for
# the next run, which unpacks it afresh.
set -euo pipefail
light=0
if [ "${1:-}" = --light ]; then
  light=1
  shift
fi
deb=$(realpath "$1")
version=$(dpkg-deb -f "$deb" Version)
source "$(dirname "$0")/verdicts.sh"

root=$(mktemp -d /tmp/runvane-debroot.XXXXXX)
server=""
cleanup() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  if ((!light)); then
    umount "$root/proc" 2>/dev/null || true
    umount "$root/dev" 2>/dev/null || true
  fi
  rm -rf "$root"
}
trap cleanup EXIT

# run: what runs a command inside the root; in_root: the package's paths
# as that command sees them.
if ((light)); then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # The root has no libraries: dependencies are this machine's.
  if dpkg --root="$root" --force-depends -i "$deb" >"$root.log" 2>&1; then
    pass "dpkg --root -i $(basename "$deb")"
  else
    cat "$root.log"
    fail "dpkg --root -i $(basename "$deb")"
  fi
  rm -f "$root.log"
  # Absolute paths of the package are read inside the root.
  run=()
  in_root() { sed -e "s|/usr/bin/|$root/usr/bin/|g" -e "s|/etc/|$root/etc/|g"; }
else
  cache=${RUNVANE_RELEASE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runvane-release}
  tarball=$cache/bookworm-root.tar
  if [ ! -f "$tarball" ]; then
    echo "check-package: debootstrap bookworm (minbase) from deb.debian.org"
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
      { tail -20 "$root.log"; echo "check-package: debootstrap failed" >&2; exit 1; }
    rm -f "$root.log"
    mkdir -p "$cache"
    tar -C "$root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
  else
    tar -C "$root" -xf "$tarball"
  fi
  mount -t proc proc "$root/proc"
  mount --bind /dev "$root/dev"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  cp "$deb" "$root/tmp/"
  if chroot "$root" sh -c "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./tmp/$(basename "$deb")" \
    >"$root/tmp/install.log" 2>&1; then
    pass "apt-get install ./$(basename "$deb") in a clean Debian 12 root"
  else
    tail -20 "$root/tmp/install.log"
    fail "apt-get install ./$(basename "$deb") in a clean Debian 12 root"
  fi
  run=(chroot "$root")
  in_root() { cat; }
fi

for program in $(dpkg-deb -c "$deb" | awk '{print $6}' | sed -n 's|^\./usr/bin/||p'); do
  said=$("${run[@]}" "$(in_root <<<"/usr/bin/$program")" --version 2>&1 || true)
  if [ "$said" = "$program $version" ]; then
    pass "$program --version: $said"
  else
    fail "$program --version: '$said', not '$program $version'"
  fi
done

unit=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./lib/systemd/system/runvane-service.service)
exec_start=$(sed -n 's/^ExecStart=//p' <<<"$unit")
address=$(sed -n 's/.*--listen \([^ ]*\).*/\1/p' <<<"$exec_start")
url="http://$address/?ver"
if python3 -c "import socket,sys; h,p=sys.argv[1].rsplit(':',1); socket.create_connection((h,int(p)),1)" "$address" 2>/dev/null; then
  fail "$address is taken already: the service cannot be tried"
else
  out=$(mktemp)
  # ExecStart is split into words at blanks, as systemd does with this line.
  read -ra command <<<"$(in_root <<<"$exec_start")"
  "${run[@]}" "${command[@]}" >"$out" 2>&1 &
  server=$!
  for _ in $(seq 100); do
    grep -q "listening on" "$out" && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  answer=$(python3 -c "import urllib.request,sys; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())" "$url" 2>&1 || true)
  if [ "$answer" = "$version" ]; then
    pass "ExecStart=$exec_start answers $url with $answer"
  else
    cat "$out"
    fail "ExecStart=$exec_start: $url answered '$answer', not '$version'"
  fi
  kill -TERM "$server" 2>/dev/null || true
  if wait "$server"; then pass "the service stopped on SIGTERM with status 0"; else fail "the service's exit status after SIGTERM: $?"; fi
  server=""
  rm -f "$out"
fi

if ! verdicts_ok; then
  echo "check-package: $failed failed"
  exit 1
fi
echo "check-package: all passed ($( ((light)) && echo "dpkg --root" || echo "debootstrap, apt-get install"))"
