#!/usr/bin/env python3
"""Writes a sample machine with N uninstall entries in each view.

    bench/make_big_machine.py N OUTDIR [--pad-mb M] [--utf16] [--bare]

The machine is the 64-bit Windows 10 sample with its .reg files and
machine.ini, plus one more export holding N entries under each uninstall
root a scan walks: HKLM native, HKLM WOW6432Node and HKCU. Names come from
every family the detectors know (so the lists fill up as on a real
workstation) mixed with ordinary programs; each entry carries the values a
real one has. --pad-mb adds unrelated keys until the export reaches M
megabytes (for timing the loader on a workstation-sized export); --utf16
writes that export as regedit does, in UTF-16 with a byte order mark. --bare
leaves out the base sample's exports: with N = 0, a machine with nothing
installed.
"""
import argparse
import random
import shutil
from pathlib import Path

FAMILIES = [
    "Microsoft .NET Framework 4.{a}.{b} Targeting Pack",
    "Microsoft .NET Runtime - {a}.0.{b} (x64)",
    "Microsoft ASP.NET Core {a}.0.{b} - Shared Framework (x64)",
    "Microsoft Windows Desktop Runtime - {a}.0.{b} (x86)",
    "Microsoft Visual C++ 2015-2022 Redistributable (x64) - 14.{a}.{b}",
    "Microsoft Visual C++ 2013 x86 Additional Runtime - 12.0.{b}",
    "Microsoft Visual C++ 2008 Redistributable - x86 9.0.{b}",
    "MySQL Connector/ODBC {a}.0",
    "PostgreSQL ODBC Driver(psqlODBC) {a}.{b}",
    "SQLite3 ODBC Driver {a}.{b}",
    "Java {a} Update {b}",
    "Java(TM) SE Runtime Environment {a}.0.{b}",
    "Adobe Flash Player {a} NPAPI",
    "Microsoft Silverlight {a}.{b}",
    "K-Lite Codec Pack {a}.{b} Basic",
    "Microsoft XNA Framework Redistributable {a}.{b}",
    "Python {a}.{b} Core Interpreter (64-bit)",
    "Adobe AIR {a}.{b}",
    "Microsoft Visual J# {a}.0 Redistributable Package",
    "QuickTime {a}.{b}",
]
NOISE = ["Contoso", "Fabrikam", "Northwind", "Tailspin", "Woodgrove", "Litware", "Adatum", "Proseware"]
PRODUCTS = ["Studio", "Toolkit", "Viewer", "Agent", "Updater", "Suite", "Helper", "Player", "Editor"]


def entry_name(rng, i):
    if i % 3 == 0:
        return rng.choice(FAMILIES).format(a=rng.randint(1, 12), b=rng.randint(0, 400))
    return f"{rng.choice(NOISE)} {rng.choice(PRODUCTS)} {rng.randint(1, 30)}.{i % 97}"


def quote(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def write_entries(out, root, n, rng):
    for i in range(n):
        name = entry_name(rng, i)
        out.write(f"\n[{root}\\{{{rng.getrandbits(128):032X}}}-{i}]\n")
        out.write(f'"DisplayName"="{quote(name)}"\n')
        out.write(f'"DisplayVersion"="{rng.randint(1, 20)}.{rng.randint(0, 99)}.{i}"\n')
        out.write(f'"Publisher"="{rng.choice(NOISE)} Corporation"\n')
        out.write(f'"InstallLocation"="C:\\\\Program Files\\\\{quote(name)}\\\\"\n')
        out.write(f'"UninstallString"="MsiExec.exe /X{{{i:08X}-0000-0000-0000-000000000000}}"\n')
        out.write(f'"EstimatedSize"=dword:{rng.randint(100, 900000):08x}\n')
        out.write('"NoModify"=dword:00000001\n')
        if i % 7 == 0:
            out.write('"Comments"="Installed by the deployment share"\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("n", type=int)
    parser.add_argument("outdir")
    parser.add_argument("--pad-mb", type=int, default=0)
    parser.add_argument("--utf16", action="store_true", help="the export in UTF-16LE with a BOM, as regedit writes it")
    parser.add_argument("--bare", action="store_true", help="nothing installed: no exports of the base sample")
    args = parser.parse_args()

    base = Path(__file__).resolve().parent.parent / "samples" / "win10-x64"
    out = Path(args.outdir)
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for f in base.iterdir():
        if f.suffix.lower() == ".ini" or (f.suffix.lower() == ".reg" and not args.bare):
            shutil.copy(f, out / f.name)

    rng = random.Random(args.n)  # the same machine on every run
    uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
    encoding = "utf-16-le" if args.utf16 else "utf-8"
    with open(out / "80-many-entries.reg", "w", encoding=encoding, newline="\r\n") as f:
        if args.utf16:
            f.write("\ufeff")
        f.write("Windows Registry Editor Version 5.00\n")
        write_entries(f, f"HKEY_LOCAL_MACHINE\\{uninstall}", args.n, rng)
        write_entries(f, f"HKEY_LOCAL_MACHINE\\SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
                      args.n, rng)
        write_entries(f, f"HKEY_CURRENT_USER\\{uninstall}", args.n, rng)
        i = 0
        while f.tell() < args.pad_mb * 1024 * 1024:
            f.write(f"\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\{{{rng.getrandbits(128):032X}}}]\n")
            f.write(f'@="Component {i}"\n"ThreadingModel"="Both"\n')
            f.write(f'"Data"=hex:{",".join(f"{rng.getrandbits(8):02x}" for _ in range(24))}\n')
            i += 1


if __name__ == "__main__":
    main()
