#!/usr/bin/env python3
"""Draws the dot's picture: a 20x20 24-bit BMP, an orange ball with a dark rim
and a highlight, on pure cyan (0, 255, 255), the colour the game leaves
undrawn.

Usage: scripts/draw_dot.py [OUTPUT]   (default: data/dot.bmp)
"""
import struct
import sys

SIZE = 20
CYAN = (0, 255, 255)
RIM = (40, 24, 16)
BODY = (232, 112, 24)
SHADE = (184, 72, 16)
SHINE = (255, 224, 176)


def colour_at(x, y):
    # Distances from the centre of the 20x20 grid, measured at pixel centres
    dx, dy = x + 0.5 - SIZE / 2, y + 0.5 - SIZE / 2
    r2 = dx * dx + dy * dy
    if r2 > 9.3 ** 2:
        return CYAN
    if r2 > 7.9 ** 2:
        return RIM
    sx, sy = dx + 3.0, dy + 3.0
    if sx * sx + sy * sy < 2.6 ** 2:
        return SHINE
    if dx + dy > 7.0:
        return SHADE
    return BODY


def bmp_bytes():
    row_size = (SIZE * 3 + 3) // 4 * 4
    pixels = bytearray()
    # BMP rows run bottom to top, each pixel blue, green, red
    for y in reversed(range(SIZE)):
        row = bytearray()
        for x in range(SIZE):
            r, g, b = colour_at(x, y)
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(pixels),
                              2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/dot.bmp"
    with open(out, "wb") as f:
        f.write(bmp_bytes())


if __name__ == "__main__":
    main()
