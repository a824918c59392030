#!/usr/bin/env python3
"""Draws the site's icons (a lane-striped road under a ring on the game's night blue) as PNGs.

    web-icons.py FOLDER     writes FOLDER/icon-192.png and FOLDER/icon-512.png
"""
import struct
import sys
import zlib


def pixel(x, y, size):
    """The colour at (x, y) of an icon size pixels wide: drawn from shapes, not read from a file."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    background = (16, 24, 40)
    # The road: a trapezoid narrowing to the horizon, with a dashed middle line.
    if v > 0.55:
        depth = (v - 0.55) / 0.45
        half = 0.08 + 0.34 * depth
        if abs(u - 0.5) < half:
            if abs(u - 0.5) < 0.012 + 0.02 * depth and int(depth * 6) % 2 == 0:
                return (255, 199, 41)
            return (58, 66, 92)
    # The ring: the game's coin yellow.
    distance = ((u - 0.5) ** 2 + (v - 0.36) ** 2) ** 0.5
    if 0.16 < distance < 0.23:
        return (255, 199, 41)
    return background


def png(size):
    rows = b''.join(b'\0' + b''.join(bytes(pixel(x, y, size)) for x in range(size)) for y in range(size))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


if __name__ == '__main__':
    folder = sys.argv[1]
    for size in (192, 512):
        with open(f'{folder}/icon-{size}.png', 'wb') as out:
            out.write(png(size))
