#!/usr/bin/env bash
# Ends every Wine process of the test prefixes (wineserver -k).
#
#   scripts/wine/stop.sh [KIND...]     default: win64 win32
set -euo pipefail
source "$(dirname "$0")/env.sh"
for kind in "${@:-win64 win32}"; do
  for k in $kind; do wine_stop "$k"; done
done
