#!/usr/bin/env python3
"""Makes a prefix's files match a sample machine's [files] list.

usage: lay-files.py DRIVE_C MACHINE_INI PROBED...

Every file listed under [files] is created empty at its real path inside
DRIVE_C (C:\\ is DRIVE_C; the sample's windows_dir stands for the prefix's
C:\\windows). Then each PROBED path (a real path in the sample's terms, as
`runvane-e2e-facts probed-files` prints the files a scan of the sample
probes) that the sample does not list is deleted: Wine keeps placeholders
of many DLLs that the machine being modelled does not have.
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


def prefix_components(path, windows, ini):
    """C:\\WINNT\\system32\\x.dll with windows_dir C:\\WINNT -> windows, system32, x.dll."""
    comps = parts(path)
    if len(comps) < 2 or comps[0].lower() != "c:":
        sys.exit("%s: only files on C: can be laid down: %s" % (ini, path))
    if [c.lower() for c in comps[: len(windows)]] == windows:
        return ["windows"] + comps[len(windows):]
    return comps[1:]


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    drive_c, ini, probed = sys.argv[1], sys.argv[2], sys.argv[3:]
    windows_dir, files = parse_ini(ini)
    windows = [p.lower() for p in parts(windows_dir)]
    listed = set()
    for path in files:
        comps = prefix_components(path, windows, ini)
        listed.add("\\".join(c.lower() for c in comps))
        target = resolve(drive_c, comps, create_dirs=True)
        if not os.path.isfile(target):
            open(target, "wb").close()
    for path in probed:
        comps = prefix_components(path, windows, ini)
        if "\\".join(c.lower() for c in comps) in listed:
            continue
        if comps[-1].lower() == "msvcrt.dll":
            # Every program, Wine's own among them, needs it, as every real
            # Windows has it.
            sys.exit("%s: the sample must list %s under [files]" % (ini, path))
        target = resolve(drive_c, comps, create_dirs=False)
        if os.path.lexists(target):
            os.remove(target)


if __name__ == "__main__":
    main()
