#!/usr/bin/env bash
# Builds the release of the commit checked out (HEAD) into dist/:
#   runvane-VERSION-win32.zip        runvane.exe, runvane-scan.exe (MinGW-w64
#                                    i686, win32 threads), README.txt, LICENSE,
#                                    SHA256SUMS
#   runvane-tools_VERSION_amd64.deb  the Linux programs (scripts/make-deb.sh)
#   SHA256SUMS                       the checksums of the two
# It builds twice, from HEAD's files alone (git archive) in two different
# folders one after the other, and compares the results byte for byte:
# "reproducible: yes", or "reproducible: no" with the differing files and
# exit status 1. lintian then checks the package, and
# scripts/check-package.sh installs and uses it in a clean Debian 12 root.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

bash scripts/setup.sh release
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: uncommitted changes are not part of it: HEAD ($(git rev-parse --short HEAD)) is built"
fi
# Every time stamp the build writes is the commit's time.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
umask 022

# The two builds' folders, always the same two (one release at a time).
work=/tmp/runvane-release
mkdir -p "$work"
exec 9>"$work.lock"
flock 9
rm -rf "$work/a" "$work/second-build"
trap 'rm -rf "$work/a" "$work/second-build"' EXIT
# Each build keeps a compiler cache of its own, so that an object compiled
# in one folder never stands in for the other's; a later release of a
# nearby commit compiles only what changed.
cache=${RUNVANE_RELEASE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runvane-release}
unset CCACHE_BASEDIR CCACHE_DISABLE

# build_in DIR: HEAD's files in DIR/src, its programs built there, the zip
# and the package in DIR/dist (with their staging under DIR/zip).
build_in() {
  local dir=$1 log=$1/build.log
  mkdir -p "$dir/src" "$dir/dist" "$dir/zip"
  git -C "$src" archive HEAD | tar -x -C "$dir/src"
  echo "release: building in $dir/src (log: $log)"
  if ! (cd "$dir/src" && export CCACHE_DIR="$cache/$(basename "$dir")" &&
    cmake --preset win32 && cmake --build build/win32 -j"$(nproc)" --target runvane runvane-scan &&
    cmake --preset host-release && cmake --build build/host-release -j"$(nproc)" --target package_programs) \
    >"$log" 2>&1; then
    tail -40 "$log"
    echo "release: the build failed (log above)" >&2
    return 1
  fi
  if grep -q "warning:" "$log"; then
    grep -A3 "warning:" "$log"
    echo "release: the build gave warnings (above; log: $log)" >&2
    return 1
  fi
  local s=$dir/src version
  version=$(cat "$s/build/host-release/version.txt")
  # Nothing Windows 2000 lacks, and each program's version resource.
  bash "$s/scripts/wine/check-imports.sh" --version-resource "$s/build/win32/app/runvane.exe" \
    "$s/build/win32/runvane-scan.exe" || return 1
  cp "$s/build/win32/app/runvane.exe" "$s/build/win32/runvane-scan.exe" "$dir/zip/"
  # README.txt and LICENSE for Notepad: CR LF line ends.
  "$s/build/host-release/runvane-scan" --help >"$dir/scan-usage.txt"
  python3 "$s/packaging/windows/make_readme.py" "$s/packaging/windows/README.txt.in" "$version" \
    "$dir/scan-usage.txt" "$dir/zip/README.txt"
  sed 's/$/\r/' "$s/LICENSE" >"$dir/zip/LICENSE"
  (cd "$dir/zip" && sha256sum runvane.exe runvane-scan.exe README.txt LICENSE >SHA256SUMS)
  python3 "$s/packaging/make_zip.py" "$dir/dist/runvane-$version-win32.zip" "runvane-$version" \
    "$dir"/zip/{runvane.exe,runvane-scan.exe,README.txt,LICENSE,SHA256SUMS}
  bash "$s/scripts/make-deb.sh" "$s/build/host-release" "$dir/dist" >/dev/null
}

# Two folders of different names and lengths: a build path that slipped
# into a file shows.
first=$work/a
second=$work/second-build
build_in "$first"
build_in "$second"

# The programs, the zip and the package of each build, by their path in it.
compared=(src/build/win32/app/runvane.exe src/build/win32/runvane-scan.exe)
compared+=($(sed "s|^$first/||" "$first/src/build/host-release/package-programs.txt"))
compared+=($(cd "$first" && ls dist/*))
differing=()
for f in "${compared[@]}"; do
  cmp -s "$first/$f" "$second/$f" || differing+=("$f")
done
if ((${#differing[@]})); then
  echo "reproducible: no"
  printf '  differs: %s\n' "${differing[@]}"
  exit 1
fi
echo "reproducible: yes"

mkdir -p "$src/dist"
rm -f "$src"/dist/runvane-*-win32.zip "$src"/dist/runvane-tools_*_amd64.deb "$src/dist/SHA256SUMS"
cp "$first"/dist/* "$src/dist/"
deb=$(cd "$src/dist" && ls runvane-tools_*_amd64.deb)
zip=$(cd "$src/dist" && ls runvane-*-win32.zip)
(cd "$src/dist" && sha256sum "$zip" "$deb" >SHA256SUMS)

# Findings lintian may still report are explained in README.md (Releases).
echo "release: lintian $deb"
lintian --info --fail-on error,warning "$src/dist/$deb"

# Installed as an administrator would, in a clean Debian 12 root.
bash scripts/check-package.sh "$src/dist/$deb"

(cd "$src/dist" && ls -l "$zip" "$deb" SHA256SUMS | awk '{print "release: dist/" $NF ", " $5 " bytes"}')
