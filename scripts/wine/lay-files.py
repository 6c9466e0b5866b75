#!/usr/bin/env python3
"""Makes a prefix's files match a sample machine's [files] list.

usage: lay-files.py DRIVE_C MACHINE_INI KIND DLL...

Every file listed under [files] is created empty at its real path inside
DRIVE_C (C:\\ is DRIVE_C; the sample's windows_dir stands for the prefix's
C:\\windows). Then each DLL named on the command line is deleted from the
system folders (system32, and syswow64 for KIND win64) unless the sample
lists it there: Wine keeps placeholders of many DLLs that the machine being
modelled does not have.
"""
import os
import sys


def parse_ini(path):
    windows_dir, files, section = "C:\\Windows", [], ""
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.split(";", 1)[0].strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("[") and line.endswith("]"):
                section = line[1:-1].strip().lower()
            elif section == "files":
                files.append(line)
            elif section == "windows" and "=" in line:
                key, value = (part.strip() for part in line.split("=", 1))
                if key.lower() == "windows_dir":
                    windows_dir = value
    return windows_dir, files


def parts(path):
    return [p for p in path.replace("/", "\\").split("\\") if p]


def resolve(drive_c, components, create_dirs):
    """Walks DRIVE_C case-insensitively, as Windows names match."""
    here = drive_c
    for i, name in enumerate(components):
        last = i == len(components) - 1
        match = None
        if os.path.isdir(here):
            match = next((e for e in os.listdir(here) if e.lower() == name.lower()), None)
        here = os.path.join(here, match or name)
        if not last and create_dirs and not os.path.isdir(here):
            os.makedirs(here)
    return here


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    drive_c, ini, kind, dlls = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    windows_dir, files = parse_ini(ini)
    windows = [p.lower() for p in parts(windows_dir)]
    listed = set()
    for path in files:
        comps = parts(path)
        if len(comps) < 2 or comps[0].lower() != "c:":
            sys.exit("%s: only files on C: can be laid down: %s" % (ini, path))
        lowered = [c.lower() for c in comps]
        if lowered[: len(windows)] == windows:
            comps = ["windows"] + comps[len(windows):]
        else:
            comps = comps[1:]
        listed.add("\\".join(c.lower() for c in comps))
        target = resolve(drive_c, comps, create_dirs=True)
        if not os.path.isfile(target):
            open(target, "wb").close()
    folders = ["system32"] + (["syswow64"] if kind == "win64" else [])
    for folder in folders:
        for dll in dlls:
            if "windows\\%s\\%s" % (folder, dll.lower()) in listed:
                continue
            path = resolve(drive_c, ["windows", folder, dll], create_dirs=False)
            if os.path.lexists(path):
                os.remove(path)


if __name__ == "__main__":
    main()
