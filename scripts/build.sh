#!/usr/bin/env bash
# Configures and builds one preset: host, win32 or win32-tests; with target
# names after the preset, only those targets.
#   scripts/build.sh win32-tests runvane_win_tests
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
# Configured every time: a tree made before a preset gained a setting (the
# test build's service address) takes it up; the build itself stays incremental.
cmake --preset "$preset" >/dev/null
cmake --build "build/$preset" -j"$(nproc)" ${1:+--target "$@"}
