#!/usr/bin/python3
"""Checks shipped Windows programs before they leave the build.

Each program must be a 32-bit x86 PE file that imports only Windows' own DLLs
(no MinGW runtime DLL such as libstdc++-6.dll), no function and no DLL that
Windows 2000 SP4 lacks (the table not-in-windows-2000.txt beside this
script), and, with --version-resource, carry a version resource with the
file version, product version and description.

    check_imports.py [--version-resource] PROGRAM.exe...

Prints one line per program, and one line per fault naming the program, the
DLL and the function; exits 1 when any program fails.
"""
import fnmatch
import os
import sys

import pefile

HERE = os.path.dirname(os.path.abspath(__file__))

# Windows' own DLLs a program of ours may import (lower case); any other is
# a runtime that would have to ship beside the program.
WINDOWS_DLLS = set("""
  kernel32.dll advapi32.dll msvcrt.dll user32.dll gdi32.dll shell32.dll ole32.dll oleaut32.dll
  comctl32.dll comdlg32.dll shlwapi.dll shfolder.dll version.dll winhttp.dll wininet.dll iphlpapi.dll
  netapi32.dll powrprof.dll psapi.dll ws2_32.dll wsock32.dll uxtheme.dll winmm.dll rpcrt4.dll
  secur32.dll crypt32.dll ntdll.dll imm32.dll setupapi.dll mpr.dll userenv.dll wtsapi32.dll
""".split())

VERSION_KEYS = ("FileVersion", "ProductVersion", "FileDescription")


def load_table(path):
    """(dll pattern, name pattern, first Windows) for every entry of the table."""
    entries = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 3:
                sys.exit(f"{path}:{number}: expected 'DLL NAME WINDOWS', got {line!r}")
            entries.append((fields[0].lower(), fields[1], fields[2]))
    return entries


def lacking(dll, name, table):
    """The Windows version that first has DLL!NAME when Windows 2000 lacks it, else None."""
    for dll_pattern, name_pattern, since in table:
        if not fnmatch.fnmatchcase(dll, dll_pattern):
            continue
        if name_pattern == "*" or (name is not None and fnmatch.fnmatchcase(name, name_pattern)):
            return since
    return None


def imports_of(pe):
    """(dll, function name or None for an ordinal, ordinal) of the import and delay-load tables."""
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for entry in getattr(pe, attribute, []):
            dll = entry.dll.decode("ascii", "replace").lower()
            for symbol in entry.imports:
                name = symbol.name.decode("ascii", "replace") if symbol.name else None
                yield dll, name, symbol.ordinal


def version_strings(pe):
    strings = {}
    for file_info in getattr(pe, "FileInfo", []) or []:
        for info in file_info:
            for table in getattr(info, "StringTable", []):
                for key, value in table.entries.items():
                    strings[key.decode("utf-8", "replace")] = value.decode("utf-8", "replace")
    return strings


def check(path, table, want_version):
    faults = []
    try:
        pe = pefile.PE(path, fast_load=True)
    except (OSError, pefile.PEFormatError) as error:
        return [f"FAIL {path}: not a PE program ({error})"], []
    if pe.FILE_HEADER.Machine != pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_I386"] or \
            pe.OPTIONAL_HEADER.Magic != pefile.OPTIONAL_HEADER_MAGIC_PE:
        return [f"FAIL {path}: not a 32-bit x86 PE program"], []
    pe.parse_data_directories(directories=[
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT"],
        pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"],
    ])
    dlls = []
    for dll, name, ordinal in imports_of(pe):
        if dll not in dlls:
            dlls.append(dll)
            if dll not in WINDOWS_DLLS:
                faults.append(f"FAIL {path}: imports {dll}, not one of Windows' own DLLs "
                              "(extend the list only for a Windows DLL)")
        since = lacking(dll, name, table)
        if since:
            what = name if name is not None else f"ordinal {ordinal}"
            faults.append(f"FAIL {path}: {dll} {what}: not in Windows 2000 (from Windows {since})")
    if want_version:
        strings = version_strings(pe)
        missing = [key for key in VERSION_KEYS if not strings.get(key)]
        if missing:
            faults.append(f"FAIL {path}: version resource lacks {', '.join(missing)}")
    return faults, dlls


def main(argv):
    want_version = "--version-resource" in argv
    programs = [arg for arg in argv if arg != "--version-resource"]
    if not programs:
        sys.exit("usage: check_imports.py [--version-resource] PROGRAM.exe...")
    table = load_table(os.path.join(HERE, "not-in-windows-2000.txt"))
    status = 0
    for path in programs:
        faults, dlls = check(path, table, want_version)
        for fault in faults:
            print(fault)
        if faults:
            status = 1
        else:
            print(f"ok   {path}: PE32 Intel 80386, nothing Windows 2000 lacks; imports {' '.join(dlls)}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
