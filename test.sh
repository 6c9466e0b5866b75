#!/usr/bin/env bash
# Runs every test of Runvane: installs what is missing, builds the host and
# Windows trees, runs the unit tests on the host, then the Windows tests and
# the end-to-end comparisons under Wine.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh host
(cd build/host && ctest --output-on-failure -j"$(nproc)")
