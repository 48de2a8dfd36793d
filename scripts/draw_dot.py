#!/usr/bin/env python3
"""Draws the game's pictures: an orange ball with a dark rim and a highlight.

- dot.bmp: the dot, 20x20, 24-bit BMP, on pure cyan (0, 255, 255), the colour
  the game leaves undrawn;
- vellarin.png: the same ball, 64x64, on transparent, the desktop icon.

Usage: scripts/draw_dot.py [DIRECTORY]   (default: data)
"""
import os
import struct
import sys
import zlib

CYAN = (0, 255, 255)
RIM = (40, 24, 16)
BODY = (232, 112, 24)
SHADE = (184, 72, 16)
SHINE = (255, 224, 176)


def colour_at(x, y, size):
    """The ball's colour at a pixel of a size x size square, or None outside it.

    The shapes are laid out on a 20x20 grid and scaled to the size."""
    scale = size / 20
    # Distances from the centre, measured at pixel centres, in grid units
    dx = (x + 0.5 - size / 2) / scale
    dy = (y + 0.5 - size / 2) / scale
    r2 = dx * dx + dy * dy
    if r2 > 9.3 ** 2:
        return None
    if r2 > 7.9 ** 2:
        return RIM
    sx, sy = dx + 3.0, dy + 3.0
    if sx * sx + sy * sy < 2.6 ** 2:
        return SHINE
    if dx + dy > 7.0:
        return SHADE
    return BODY


def bmp_bytes(size):
    row_size = (size * 3 + 3) // 4 * 4
    pixels = bytearray()
    # BMP rows run bottom to top, each pixel blue, green, red
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(size):
            r, g, b = colour_at(x, y, size) or CYAN
            row += bytes((b, g, r))
        row += bytes(row_size - len(row))
        pixels += row
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(pixels),
                              2835, 2835, 0, 0)
    return file_header + info_header + bytes(pixels)


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_bytes(size):
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        for x in range(size):
            colour = colour_at(x, y, size)
            raw += bytes(colour + (255,)) if colour else bytes(4)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + png_chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data"
    with open(os.path.join(out, "dot.bmp"), "wb") as f:
        f.write(bmp_bytes(20))
    with open(os.path.join(out, "vellarin.png"), "wb") as f:
        f.write(png_bytes(64))


if __name__ == "__main__":
    main()
