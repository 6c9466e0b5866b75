#!/usr/bin/env python3
"""Prints the registry keys that a sample machine's .reg files describe whole,
one a line ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\DirectX"): every key the
files name, to fill it or to delete it ("[-KEY]"), that lies below no other
key they name. Loading the sample replaces each of them in the prefix with
what the files say.

usage: sample-keys.py IN.reg...

A key less than three levels below its root ("SOFTWARE\\Vendor\\Product") is
refused: replacing it would take a whole vendor's keys, or Wine's own, along.
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
regfile = importlib.import_module("reg-to-utf16")


def named_keys(path):
    with open(path, "rb") as f:
        text, _ = regfile.decode(f.read())
    for line in regfile.logical_lines(text):
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            key = line[1:-1].lstrip("-")
            yield [part for part in key.split("\\") if part]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    keys = []
    for path in sys.argv[1:]:
        for parts in named_keys(path):
            if len(parts) < 4:
                sys.exit("%s: names %s; a sample describes keys at least three levels below the root"
                         % (path, "\\".join(parts)))
            keys.append(parts)
    keys.sort(key=len)
    outermost = []
    for parts in keys:
        lowered = [p.lower() for p in parts]
        if not any(lowered[: len(o)] == o for o in outermost):
            outermost.append(lowered)
            print("\\".join(parts))


if __name__ == "__main__":
    main()
