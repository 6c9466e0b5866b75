#!/usr/bin/env bash
# Prints the prefix kind a sample machine needs: win64 when its machine.ini
# says wow64 = 1, else win32.
#
#   kind=$(scripts/wine/pick-kind.sh samples/NAME)
set -euo pipefail
ini=${1:?usage: pick-kind.sh samples/NAME}/machine.ini
if grep -Eq '^[[:space:]]*wow64[[:space:]]*=[[:space:]]*1([[:space:];]|$)' "$ini"; then
  echo win64
else
  echo win32
fi
