#!/usr/bin/env python3
"""Writes a folder of COUNT generated Windows programs and DLLs for the
runtime check's benchmark (bench/needs-speed.sh): a fifth are programs,
the rest DLLs of the folder. Each program imports Windows DLLs, runtime
DLLs of the table and three DLLs of the folder; each DLL imports two of the
folder's 16 core DLLs (as a game's plug-ins import its engine), which
import only Windows and runtime DLLs: the core DLLs are reached from every
program and must be read once. Every file carries a 256 KB section of code
the reader never needs.
  make_programs.py DIR COUNT"""
import os
import struct
import sys

SECTION_RVA = 0x1000
HEADERS = 0x400
CODE = 256 * 1024


def image(imports, dll):
    # The import section: descriptors, then an empty address table each, then the names.
    count = len(imports)
    descriptors = 20 * (count + 1)
    tables = descriptors
    names = tables + 8 * count
    section = bytearray(names)
    for i, name in enumerate(imports):
        struct.pack_into("<IIIII", section, 20 * i, 0, 0, 0, SECTION_RVA + len(section), SECTION_RVA + tables + 8 * i)
        section += name.encode() + b"\0"
    section += b"\0" * (-len(section) % 0x200)
    idata = len(section)
    code_rva = SECTION_RVA + ((idata + 0xFFF) & ~0xFFF)
    header = bytearray(HEADERS)
    header[0:2] = b"MZ"
    struct.pack_into("<I", header, 0x3C, 0x40)
    header[0x40:0x44] = b"PE\0\0"
    struct.pack_into("<HHIIIHH", header, 0x44, 0x14C, 2, 0, 0, 0, 224, 0x0102 | (0x2000 if dll else 0))
    opt = 0x58
    struct.pack_into("<HBB", header, opt, 0x10B, 14, 38)
    struct.pack_into("<II", header, opt + 32, 0x1000, 0x200)
    struct.pack_into("<HH", header, opt + 48, 6, 1)
    struct.pack_into("<II", header, opt + 56, code_rva + CODE, HEADERS)
    struct.pack_into("<H", header, opt + 68, 2)
    struct.pack_into("<I", header, opt + 92, 16)
    struct.pack_into("<II", header, opt + 96 + 8, SECTION_RVA, descriptors)
    sections = opt + 224
    struct.pack_into("<8sIIII", header, sections, b".idata", idata, SECTION_RVA, idata, HEADERS)
    struct.pack_into("<8sIIII", header, sections + 40, b".text", CODE, code_rva, CODE, HEADERS + idata)
    return bytes(header) + bytes(section) + b"\xcc" * CODE


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    os.makedirs(folder, exist_ok=True)
    programs = count // 5
    dlls = count - programs
    windows = ["KERNEL32.dll", "msvcrt.dll"]
    runtimes = ["MSVCR120.dll", "VCRUNTIME140.dll", "MSVCP140.dll", "d3dx9_43.dll", "XINPUT1_3.dll"]
    for i in range(dlls):
        own = [f"part{(i * 7 + k) % 16:05d}.dll" for k in (1, 2)] if i >= 16 else []
        with open(os.path.join(folder, f"part{i:05d}.dll"), "wb") as f:
            f.write(image(windows[:1] + own + runtimes[i % 3:i % 3 + 1], True))
    for i in range(programs):
        own = [f"part{(i * 13 + k) % dlls:05d}.dll" for k in (0, 5, 9)]
        with open(os.path.join(folder, f"game{i:05d}.exe"), "wb") as f:
            f.write(image(windows + runtimes + own, False))


if __name__ == "__main__":
    main()
