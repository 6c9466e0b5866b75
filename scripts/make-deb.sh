#!/usr/bin/env bash
# Packs the Linux programs of a host build into runvane-tools_VERSION_amd64.deb:
# runvane-scan, runvane-service with its systemd unit and /etc/runvane/pages.conf,
# and runvane-fleet when the tree builds it (BUILD/package-programs.txt lists
# them). The package is the same bytes for the same build and SOURCE_DATE_EPOCH.
#   scripts/make-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(cat "$build/version.txt")
: "${SOURCE_DATE_EPOCH:=$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 0)}"
export SOURCE_DATE_EPOCH
umask 022

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
doc=$root/usr/share/doc/runvane-tools
mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/man/man1" "$doc" \
         "$root/etc/runvane" "$root/lib/systemd/system"

declare -A summary=(
  [runvane-scan]="list the shared runtimes of a Windows installation"
  [runvane-service]="web service behind Runvane's update check and help links"
  [runvane-fleet]="many machines' Runvane reports in one database"
)
programs=()
while read -r program; do
  [ -n "$program" ] || continue
  name=$(basename "$program")
  programs+=("$root/usr/bin/$name")
  install -m 755 "$program" "$root/usr/bin/$name"
  strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/$name"
  python3 "$src/packaging/make_man_page.py" "$root/usr/bin/$name" "$name" "$version" \
    "${summary[$name]:-a Runvane tool}" "$root/usr/share/man/man1/$name.1"
  gzip -9n "$root/usr/share/man/man1/$name.1"
done <"$build/package-programs.txt"

# The service announces the version it comes with.
sed "s/^version = .*/version = $version/" "$src/service/pages.conf" >"$root/etc/runvane/pages.conf"
install -m 644 "$src/packaging/debian/runvane-service.service" "$root/lib/systemd/system/"
install -m 644 "$src/packaging/debian/copyright" "$doc/copyright"
printf '%s\n' "runvane-tools ($version) stable; urgency=medium" "" \
  "  * Runvane $version." "" \
  " -- the Runvane developers <maintainers@runvane.example>  $(date -u -R -d "@$SOURCE_DATE_EPOCH")" \
  | gzip -9n >"$doc/changelog.gz"
echo /etc/runvane/pages.conf >"$root/DEBIAN/conffiles"

# The libraries the programs need, as dpkg-shlibdeps reads them off the
# installed packages. (runvane-service's Boost.Beast and Boost.Asio are
# headers only: it needs no Boost library at run time.)
mkdir -p "$work/debian"
printf 'Source: runvane\n\nPackage: runvane-tools\nArchitecture: amd64\n' >"$work/debian/control"
depends=$(cd "$work" && dpkg-shlibdeps -O "${programs[@]}" | sed -n 's/^shlibs:Depends=//p')
size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$src/packaging/debian/control.in" >"$root/DEBIAN/control"
(cd "$root" && find usr lib -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
chmod 644 "$root"/DEBIAN/*

find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
deb=$out/runvane-tools_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
