#!/usr/bin/env bash
# Checks shipped Windows programs: 32-bit x86 PE files that import only
# Windows' own DLLs and nothing that Windows 2000 SP4 lacks (the table
# not-in-windows-2000.txt); with --version-resource, that each carries its
# version resource. The work is done by check_imports.py (Debian's pefile).
#
#   scripts/wine/check-imports.sh [--version-resource] PROGRAM.exe...
#
# Prints one line per program and one per fault (program, DLL, function);
# exits 1 when any check fails.
set -euo pipefail
exec /usr/bin/python3 "$(dirname "$0")/check_imports.py" "$@"
