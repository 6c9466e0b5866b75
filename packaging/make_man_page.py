#!/usr/bin/env python3
"""Writes a program's manual page from its own --help text.

    make_man_page.py PROGRAM NAME VERSION SUMMARY OUT

The page's date is that of SOURCE_DATE_EPOCH, so that the page is the same
in every build of one commit; its body is what "PROGRAM --help" prints, or
"PROGRAM help" for a program with commands that has no --help.
"""
import os
import subprocess
import sys
import time


def escape(line: str) -> str:
    line = line.replace("\\", "\\e")
    # A line starting with "." or "'" would be read as a request.
    return "\\&" + line if line.startswith((".", "'")) else line


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    program, name, version, summary, out = sys.argv[1:]
    usage = ""
    for ask in ("--help", "help"):
        run = subprocess.run([program, ask], capture_output=True, text=True)
        if run.returncode == 0 and run.stdout.strip():
            usage = run.stdout
            break
    if not usage:
        print(f"make_man_page.py: {program} prints no usage for --help or help", file=sys.stderr)
        return 1
    date = time.strftime("%Y-%m-%d", time.gmtime(int(os.environ.get("SOURCE_DATE_EPOCH", "0"))))
    lines = [
        f'.TH {name.upper()} 1 "{date}" "Runvane {version}" "User Commands"',
        ".SH NAME",
        f"{name} \\- {summary}",
        ".SH SYNOPSIS AND OPTIONS",
        ".nf",
        *(escape(line) for line in usage.rstrip("\n").split("\n")),
        ".fi",
        ".SH SEE ALSO",
        "/usr/share/doc/runvane-tools/copyright",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
