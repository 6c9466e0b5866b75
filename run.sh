#!/usr/bin/env bash
# Scans the bundled sample machine (a 64-bit Windows 10 workstation) and
# prints what Runvane finds on it. Give another machine folder as argument.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
bash scripts/build.sh host >/dev/null
exec build/host/runvane-scan --machine "${1:-samples/win10-x64}"
