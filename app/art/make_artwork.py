#!/usr/bin/env python3
"""Draws Runvane's artwork: the program icon (16, 32 and 48 px) and the
48 x 48 header logo. A red disc holding four white bars of different heights,
one per result list.

usage: make_artwork.py OUTDIR  ->  OUTDIR/runvane.ico, OUTDIR/logo.bmp
"""
import math
import os
import struct
import sys

RED_LIGHT = (214, 30, 30)
RED_DARK = (140, 0, 0)
WHITE = (255, 255, 255)
HEADER_BACK = (64, 64, 64)  # the logo sits on the header's background
SUPERSAMPLE = 4


def inside_disc(x, y):
    dx, dy = x - 0.5, y - 0.5
    return dx * dx + dy * dy <= 0.47 * 0.47


# Four bars standing on a common base line: (left, right, top) in unit
# coordinates; the base is at 0.72.
BARS = [(0.22, 0.31, 0.46), (0.36, 0.45, 0.30), (0.50, 0.59, 0.38), (0.64, 0.73, 0.52)]
BASE = 0.72


def inside_bar(x, y):
    if not (0.20 <= x <= 0.75 and BASE <= y <= BASE + 0.05):
        for left, right, top in BARS:
            if left <= x <= right and top <= y <= BASE:
                return True
        return False
    return True


def pixel(size, px, py):
    """RGBA of one pixel, anti-aliased by supersampling."""
    disc = bar = 0
    shade = 0.0
    n = SUPERSAMPLE
    for sy in range(n):
        for sx in range(n):
            x = (px + (sx + 0.5) / n) / size
            y = (py + (sy + 0.5) / n) / size
            if inside_disc(x, y):
                disc += 1
                shade += y
                if inside_bar(x, y):
                    bar += 1
    total = n * n
    if disc == 0:
        return (0, 0, 0, 0)
    t = shade / disc  # vertical gradient, light at the top
    red = tuple(round(RED_LIGHT[i] * (1 - t) + RED_DARK[i] * t) for i in range(3))
    w = bar / disc
    rgb = tuple(round(red[i] * (1 - w) + WHITE[i] * w) for i in range(3))
    return rgb + (round(255 * disc / total),)


def render(size):
    return [[pixel(size, x, y) for x in range(size)] for y in range(size)]


def icon_image(size):
    """One ICO entry: a 32-bit BITMAPINFOHEADER DIB (height doubled) with its
    1-bit AND mask, rows bottom up."""
    rows = render(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def write_ico(path, sizes):
    images = [icon_image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


def write_logo_bmp(path, size):
    """24-bit BMP with the disc blended onto the header background."""
    rows = render(size)
    stride = (size * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b, a in row:
            k = a / 255
            line += bytes(round(c * k + bg * (1 - k)) for c, bg in ((b, HEADER_BACK[2]), (g, HEADER_BACK[1]),
                                                                       (r, HEADER_BACK[0])))
        line += bytes(stride - len(line))
        pixels += line
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    file_header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(file_header + info + pixels)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "runvane.ico"), [16, 32, 48])
    write_logo_bmp(os.path.join(out, "logo.bmp"), 48)


if __name__ == "__main__":
    main()
