#!/usr/bin/env bash
# Builds the runtime check's test programs with the MinGW-w64 toolchain and
# its import libraries, so that each table row they exercise is met by a
# real linker's import table:
#   game/Game.exe      32-bit GUI, Windows XP on: msvcr90.dll with a manifest
#                      naming Microsoft.VC90.CRT, d3dx9_43.dll, xinput1_3.dll,
#                      engine.dll of its own folder (which
#                      imports msvcr120.dll), bink2w32.dll (shipped by nobody)
#   ucrt/Tool.exe      32-bit console: the Universal C runtime (api-ms-win-crt-*)
#                      and vcruntime140.dll
#   newer/Tool.exe     the same, its linker version set to 14.40 as Visual
#                      Studio 2022 17.10 writes it
#   x64/Tool64.exe     64-bit console: msvcr120.dll
#   arm64/Tool64.exe   the same, its machine set to ARM64 (no ARM64 compiler
#                      here; the judge reads only the headers and imports)
#   dotnet/App.exe     a native launcher with App.runtimeconfig.json
#   dotnet/Legacy.exe  with Legacy.exe.config naming .NET Framework 4.7.2
#   apiset/Tool.exe    32-bit console: api-ms-win-core-synch-l1-2-0.dll
#                      (Windows 8), an API set newer than the table knows,
#                      dwmapi.dll (Windows Vista), user32.dll
#   wrong/App.exe      32-bit console, linker version 14.40, with 64-bit
#                      builds of the two DLLs it imports beside it:
#                      vcruntime140.dll and libvips-42.dll
#   plugin/addon.node  64-bit DLL that imports node.exe (a Node.js add-on)
#   make_test_programs.sh OUTDIR
set -euo pipefail
out=$1
here=$(cd "$(dirname "$0")" && pwd)
cc32=i686-w64-mingw32-gcc
cc64=x86_64-w64-mingw32-gcc
rm -rf "$out"
mkdir -p "$out"/{work,game,ucrt,newer,x64,arm64,dotnet,apiset,wrong,plugin}
cd "$out/work"

# Import libraries of DLLs MinGW-w64 ships none for: the linker makes the
# import table from these as from its own.
printf 'LIBRARY bink2w32.dll\nEXPORTS\nBinkOpen\n' >bink.def
i686-w64-mingw32-dlltool -d bink.def -l libbink.a
printf 'LIBRARY vcruntime140.dll\nEXPORTS\n__current_exception\n' >vcruntime.def
i686-w64-mingw32-dlltool -d vcruntime.def -l libvcruntime140.a

xp=(-Wl,--major-subsystem-version,5,--minor-subsystem-version,1,--major-os-version,5,--minor-os-version,1)
w2k=(-Wl,--major-subsystem-version,5,--minor-subsystem-version,0,--major-os-version,5,--minor-os-version,0)

$cc32 -O1 -shared "$here/programs/engine.c" -o ../game/engine.dll -lmsvcr120 -Wl,--out-implib,libengine.a "${xp[@]}"
i686-w64-mingw32-windres "$here/programs/game.rc" -O coff -o game_res.o
$cc32 -O1 -mwindows "$here/programs/game.c" game_res.o -o ../game/Game.exe \
  -L. -lmsvcr90 -ld3dx9_43 -lxinput1_3 -lengine -lbink "${xp[@]}"

$cc32 -O1 "$here/programs/tool.c" -o ../ucrt/Tool.exe -L. -lvcruntime140 -lucrt "${w2k[@]}"
# The linker version of Visual Studio 2022 17.10 (14.40) in the optional header.
linker_14_40() {
  python3 - "$1" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
pe = struct.unpack_from('<I', data, 0x3c)[0]
data[pe + 24 + 2] = 14
data[pe + 24 + 3] = 40
open(path, 'wb').write(data)
PY
}
cp ../ucrt/Tool.exe ../newer/Tool.exe
linker_14_40 ../newer/Tool.exe

printf 'LIBRARY api-ms-win-core-synch-l1-2-0.dll\nEXPORTS\nWaitOnAddress@16\n' >synch.def
printf 'LIBRARY api-ms-win-core-featurestaging-l1-1-0.dll\nEXPORTS\nGetFeatureEnabledState@8\n' >staging.def
i686-w64-mingw32-dlltool -k -d synch.def -l libsynch.a
i686-w64-mingw32-dlltool -k -d staging.def -l libstaging.a
$cc32 -O1 "$here/programs/apiset.c" -o ../apiset/Tool.exe -L. -lsynch -lstaging -ldwmapi -luser32 "${w2k[@]}"

printf 'LIBRARY libvips-42.dll\nEXPORTS\nvips_init\n' >vips.def
i686-w64-mingw32-dlltool -d vips.def -l libvips.a
$cc32 -O1 "$here/programs/wrong.c" -o ../wrong/App.exe -L. -lvcruntime140 -lvips "${w2k[@]}"
linker_14_40 ../wrong/App.exe
$cc64 -O1 -shared "$here/programs/stub.c" -o ../wrong/libvips-42.dll
$cc64 -O1 -shared "$here/programs/stub.c" -o ../wrong/vcruntime140.dll

# GNU ld leaves the delay-load directory empty, so the add-on imports
# node.exe plainly (the npm corpus holds real delay-loaded ones).
printf 'LIBRARY node.exe\nEXPORTS\nnapi_create_int32\n' >node.def
x86_64-w64-mingw32-dlltool -d node.def -l libnode.a
$cc64 -O1 -shared "$here/programs/addon.c" -o ../plugin/addon.node -L. -lnode

$cc64 -O1 "$here/programs/tool64.c" -o ../x64/Tool64.exe -lmsvcr120
cp ../x64/Tool64.exe ../arm64/Tool64.exe
python3 - ../arm64/Tool64.exe <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
pe = struct.unpack_from('<I', data, 0x3c)[0]
struct.pack_into('<H', data, pe + 4, 0xAA64)
open(path, 'wb').write(data)
PY

$cc32 -O1 "$here/programs/plain.c" -o ../dotnet/App.exe "${w2k[@]}"
cp "$here/programs/App.runtimeconfig.json" ../dotnet/
$cc32 -O1 "$here/programs/plain.c" -o ../dotnet/Legacy.exe "${w2k[@]}"
cp "$here/programs/Legacy.exe.config" ../dotnet/
cd ..
rm -rf work
