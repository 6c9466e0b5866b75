#!/usr/bin/env python3
"""Writes the README.txt of the Windows zip from its template.

    make_readme.py TEMPLATE VERSION USAGE_FILE OUT

@VERSION@ in TEMPLATE becomes VERSION and @SCAN_USAGE@ the text of
USAGE_FILE (runvane-scan --help, its last line breaks dropped); OUT is
written in UTF-8 with CR LF line ends, for Notepad.
"""
import sys


def main() -> int:
    if len(sys.argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    template, version, usage_file, out = sys.argv[1:]
    text = open(template, encoding="utf-8").read()
    usage = open(usage_file, encoding="utf-8").read().rstrip("\n")
    text = text.replace("@VERSION@", version).replace("@SCAN_USAGE@", usage)
    open(out, "w", encoding="utf-8", newline="\r\n").write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
