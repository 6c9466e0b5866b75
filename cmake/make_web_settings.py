#!/usr/bin/env python3
"""Writes the web settings headers from the build's settings file.

    make_web_settings.py SETTINGS_FILE OUT_DIR

SETTINGS_FILE has one KEY=VALUE line each for version, distance, service,
home, download and search (CMake writes it from its cache settings). Two
headers come out in OUT_DIR/web:

  build_settings.h        the version, the rotation distance and the
                          addresses as the program stores them: the service,
                          home page and download page scrambled, the search
                          address plain
  build_settings_plain.h  the same addresses in plain text, for the tests
                          only (the program never includes it)

Scrambling rotates every byte from 33 to 126 by 94 - distance within that
range, so that Unscramble (web/scramble.h) rotating by the distance gives
the plain text back; other bytes (blanks, UTF-8 sequences) stay unchanged.
"""
import os
import sys


def scramble(text: str, distance: int) -> bytes:
    out = bytearray()
    for b in text.encode("utf-8"):
        if 33 <= b <= 126:
            b = 33 + (b - 33 + 94 - distance) % 94
        out.append(b)
    return bytes(out)


def c_string(data: bytes) -> str:
    # Octal escapes take at most three digits, so a following digit is safe.
    parts = []
    for b in data:
        if b in (0x22, 0x5C) or b < 0x20 or b > 0x7E:
            parts.append("\\%03o" % b)
        else:
            parts.append(chr(b))
    return '"' + "".join(parts) + '"'


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    settings = {}
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line:
                key, _, value = line.partition("=")
                settings[key] = value
    major, minor, revision = (int(n) for n in settings["version"].split("."))
    distance = int(settings["distance"])
    if not 1 <= distance <= 93:
        print("make_web_settings.py: the distance must be 1..93", file=sys.stderr)
        return 2

    out_dir = os.path.join(sys.argv[2], "web")
    os.makedirs(out_dir, exist_ok=True)
    stored = f"""// Written by cmake/make_web_settings.py from the build's cache settings.
#pragma once

namespace runvane::web::build {{

inline constexpr int kVersionMajor = {major};
inline constexpr int kVersionMinor = {minor};
inline constexpr int kVersionRevision = {revision};

// Unscramble rotates by this distance; the stored forms below are rotated
// by 94 minus it.
inline constexpr int kScrambleDistance = {distance};

inline constexpr char kStoredServiceAddress[] = {c_string(scramble(settings["service"], distance))};
inline constexpr char kStoredHomePageAddress[] = {c_string(scramble(settings["home"], distance))};
inline constexpr char kStoredDownloadPageAddress[] = {c_string(scramble(settings["download"], distance))};
inline constexpr char kSearchAddress[] = {c_string(settings["search"].encode("utf-8"))};

}}  // namespace runvane::web::build
"""
    plain = f"""// Written by cmake/make_web_settings.py: the configured addresses in plain
// text, for the tests only.
#pragma once

namespace runvane::web::build::plain {{

inline constexpr char kServiceAddress[] = {c_string(settings["service"].encode("utf-8"))};
inline constexpr char kHomePageAddress[] = {c_string(settings["home"].encode("utf-8"))};
inline constexpr char kDownloadPageAddress[] = {c_string(settings["download"].encode("utf-8"))};

}}  // namespace runvane::web::build::plain
"""
    for name, text in (("build_settings.h", stored), ("build_settings_plain.h", plain)):
        path = os.path.join(out_dir, name)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
