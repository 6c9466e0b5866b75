#!/usr/bin/python3
"""The PE reader against Debian's python3-pefile, on Windows programs nobody
here wrote: Wine's own PE builds (32- and 64-bit), the MinGW-w64 runtime
DLLs, the .NET assemblies of Debian's Mono packages, and the test programs.
Machine, subsystem, imports, delay imports and the CLR metadata version
must agree on every file; the metadata version is read through pefile's own
address mapping. With --only, the files named alone (the npm corpus of
fetch_corpus.py, whose MSVC-built add-ons carry real delay-load tables).
  pefile_agreement.py [--only] RUNVANE_PE_DUMP [EXTRA_FILE_OR_FOLDER...]"""
import glob
import json
import os
import struct
import subprocess
import sys

import pefile

CORPUS = [
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/*.dll",
    "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/*.exe",
    "/usr/lib/i386-linux-gnu/wine/i386-windows/*.dll",
    "/usr/lib/i386-linux-gnu/wine/i386-windows/*.exe",
    "/usr/lib/wine/*-windows/*.dll",
    "/usr/lib/gcc/*-w64-mingw32/*/*.dll",
    "/usr/*-w64-mingw32/lib/*.dll",
    "/usr/lib/mono/4.5/*.dll",
    "/usr/lib/mono/4.5/*.exe",
    "/usr/lib/mono/gac/*/*/*.dll",
]
DIRS = [pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"]]


def clr_version(pe):
    d = pe.OPTIONAL_HEADER.DATA_DIRECTORY[14]
    if d.VirtualAddress == 0:
        return None
    metadata = pe.get_dword_at_rva(d.VirtualAddress + 8)
    length = pe.get_dword_at_rva(metadata + 12)
    raw = pe.get_data(metadata + 16, length)
    return raw.split(b"\0")[0].decode("latin-1")


def expected(path):
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=DIRS)
    names = lambda attr: [e.dll.decode("latin-1") for e in getattr(pe, attr, [])]
    return {
        "machine": pe.FILE_HEADER.Machine,
        "subsystem": pe.OPTIONAL_HEADER.Subsystem,
        "imports": names("DIRECTORY_ENTRY_IMPORT"),
        "delay_imports": names("DIRECTORY_ENTRY_DELAY_IMPORT"),
        "clr": clr_version(pe),
    }


def programs_in(folder):
    found = []
    for pattern in ("*.exe", "*.dll", "*.node"):
        found += glob.glob(os.path.join(folder, "**", pattern), recursive=True)
    return found


def main():
    args = sys.argv[1:]
    only = args[0] == "--only"
    if only:
        args = args[1:]
    dump = args[0]
    files = []
    for pattern in [] if only else CORPUS:
        files += sorted(glob.glob(pattern))
    for extra in args[1:]:
        files += programs_in(extra) if os.path.isdir(extra) else [extra]
    files = sorted(set(os.path.realpath(f) for f in files))
    if len(files) < (1 if only else 100):
        print(f"FAIL: only {len(files)} files in the corpus (scripts/setup.sh installs it)")
        return 1
    got = {}
    for start in range(0, len(files), 200):
        out = subprocess.run([dump] + files[start:start + 200], check=True, capture_output=True, text=True).stdout
        for line in out.splitlines():
            record = json.loads(line)
            got[record["path"]] = record
    failures = 0
    counts = {"files": 0, "imports": 0, "delay": 0, "clr": 0, "64-bit": 0}
    for path in files:
        want = expected(path)
        have = got[path]
        if "error" in have:
            print(f"FAIL {path}: {have['error']}")
            failures += 1
            continue
        for key, value in want.items():
            if have[key] != value:
                print(f"FAIL {path}: {key}: reader {have[key]!r}, pefile {value!r}")
                failures += 1
        counts["files"] += 1
        counts["imports"] += len(want["imports"])
        counts["delay"] += len(want["delay_imports"])
        counts["clr"] += want["clr"] is not None
        counts["64-bit"] += want["machine"] != 0x14C
    print("agreement: {files} files ({64-bit} not x86), {imports} imports, {delay} delay imports, "
          "{clr} .NET assemblies".format(**counts))
    # Debian's Wine and MinGW-w64 builds carry no delay-load table (GNU ld
    # leaves its directory entry empty): tests/core/pe_reader_test.cpp reads
    # one, and the npm corpus (--only) has real ones.
    if only and counts["delay"] == 0:
        print("FAIL: the corpus has no delay-load imports")
        return 1
    if not only and (counts["clr"] == 0 or counts["64-bit"] == 0):
        print("FAIL: the corpus lacks .NET assemblies or 64-bit files")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
