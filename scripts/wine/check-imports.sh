#!/usr/bin/env bash
# Checks that shipped Windows programs are 32-bit x86 PE files that import
# only Windows' own DLLs (no MinGW runtime DLLs such as libstdc++-6.dll,
# libgcc_s_dw2-1.dll or libwinpthread-1.dll).
#
#   scripts/wine/check-imports.sh PROGRAM.exe...
#
# Prints one line per program; exits 1 when any check fails.
set -euo pipefail

# Windows' own DLLs a program of ours may import (lower case).
windows_dlls=" kernel32.dll advapi32.dll msvcrt.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll
  comctl32.dll comdlg32.dll shlwapi.dll shfolder.dll version.dll winhttp.dll wininet.dll iphlpapi.dll
  netapi32.dll powrprof.dll psapi.dll ws2_32.dll wsock32.dll uxtheme.dll winmm.dll rpcrt4.dll
  secur32.dll crypt32.dll ntdll.dll imm32.dll setupapi.dll mpr.dll userenv.dll wtsapi32.dll "
# One blank around every name, also where the list breaks its lines.
windows_dlls=" $(echo $windows_dlls) "

status=0
for exe in "$@"; do
  kind=$(file -b "$exe")
  case "$kind" in
    PE32\ *Intel\ 80386*) ;;
    *)
      echo "FAIL $exe: not a 32-bit x86 PE program ($kind)"
      status=1
      continue
      ;;
  esac
  mapfile -t dlls < <(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  foreign=()
  for dll in "${dlls[@]}"; do
    [[ "$windows_dlls" == *" $dll "* ]] || foreign+=("$dll")
  done
  if ((${#foreign[@]})); then
    echo "FAIL $exe imports ${foreign[*]} (not Windows' own; extend the list only for a Windows DLL)"
    status=1
  else
    echo "ok   $exe: PE32 Intel 80386, imports ${dlls[*]}"
  fi
done
exit $status
