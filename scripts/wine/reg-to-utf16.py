#!/usr/bin/env python3
"""Writes .reg files as one "Windows Registry Editor Version 5.00" file in
UTF-16LE with a BOM, the only form Wine's regedit imports without mangling
hex(2)/hex(7) data.

usage: reg-to-utf16.py OUT.reg IN.reg...

Each input may be UTF-16LE (with BOM), a UTF-8 Version 5 file, or a REGEDIT4
file in Windows-1252. REGEDIT4 keeps hex(2)/hex(7) data as 8-bit text; it is
rewritten here as UTF-16LE bytes, as Version 5 stores it. The inputs are
joined in the given order under a single header.
"""
import re
import sys

HEADER5 = "Windows Registry Editor Version 5.00"
HEADER4 = "REGEDIT4"
# "name"=hex(2):25,00,... and the same for hex(7); continuation lines end in "\".
HEX_STRING = re.compile(r'^(?P<lead>.*?=)hex\((?P<kind>[27])\):(?P<bytes>.*)$', re.IGNORECASE)


def decode(raw):
    if raw.startswith(b"\xff\xfe"):
        return raw[2:].decode("utf-16-le"), False
    if raw.startswith(b"\xef\xbb\xbf"):
        raw = raw[3:]
    first = raw.split(b"\n", 1)[0].strip()
    if first == HEADER4.encode():
        return raw.decode("cp1252", errors="replace"), True
    return raw.decode("utf-8"), False


def logical_lines(text):
    """Joins backslash-continued lines, keeping every other line as it is."""
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    out, pending = [], None
    for line in lines:
        if pending is not None:
            line = pending + line.strip()
            pending = None
        if line.rstrip().endswith("\\") and "=hex" in line.lower():
            pending = line.rstrip()[:-1]
            continue
        out.append(line)
    if pending is not None:
        out.append(pending)
    return out


def widen_hex_strings(line):
    """REGEDIT4 hex(2)/hex(7): 8-bit characters become UTF-16LE code units."""
    m = HEX_STRING.match(line)
    if not m:
        return line
    data = bytes(int(b, 16) for b in m.group("bytes").replace(" ", "").split(",") if b)
    wide = data.decode("cp1252", errors="replace").encode("utf-16-le")
    return "%shex(%s):%s" % (m.group("lead"), m.group("kind"), ",".join("%02x" % b for b in wide))


def body(path):
    with open(path, "rb") as f:
        text, regedit4 = decode(f.read())
    lines = logical_lines(text)
    while lines and not lines[0].strip():
        lines.pop(0)
    if not lines or lines[0].strip() not in (HEADER4, HEADER5):
        sys.exit("%s: not a registry export (first line %r)" % (path, lines[0] if lines else ""))
    lines = lines[1:]
    return [widen_hex_strings(l) for l in lines] if regedit4 else lines


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    out = [HEADER5, ""]
    for path in sys.argv[2:]:
        out += body(path) + [""]
    with open(sys.argv[1], "wb") as f:
        f.write(b"\xff\xfe" + "\r\n".join(out).encode("utf-16-le"))


if __name__ == "__main__":
    main()
