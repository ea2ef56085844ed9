#!/usr/bin/env python3
"""Writes the small pictures the catalogue tests read. Output lands beside this file."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(width, height, pixel):
    """RGBA PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b, a); y = 0 is the top row."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    # A 4 x 2 sheet of 128 x 64 frames, each frame its own shade.
    write("sheet.png", png(512, 128, lambda x, y: ((x // 128) * 60, (y // 64) * 120, 0, 255)))
    # A 3 x 2 sheet of 32 x 32 frames.
    write("grid.png", png(96, 64, lambda x, y: ((x // 32) * 80, (y // 32) * 120, 0, 255)))
    # The skeleton's one picture.
    write("skeleton.png", png(8, 8, lambda x, y: (255, 255, 255, 255)))


if __name__ == "__main__":
    main()
