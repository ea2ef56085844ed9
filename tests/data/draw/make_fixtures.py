#!/usr/bin/env python3
"""Writes the small pictures the draw tests read. Run from anywhere; output lands beside this file."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from pngfile import png  # noqa: E402


def white_jpeg_8x8():
    """Baseline greyscale JPEG, one 8x8 block of value 255: a DC-only block, one-code Huffman tables."""
    soi = b"\xff\xd8"
    dqt = b"\xff\xdb" + struct.pack(">H", 67) + b"\x00" + b"\x01" * 64
    sof = b"\xff\xc0" + struct.pack(">HBHHB", 11, 8, 8, 8, 1) + b"\x01\x11\x00"
    # DC table 0: one code of length 1 for category 10; AC table 0: one code of length 1 for end-of-block.
    dc = b"\x00" + b"\x01" + b"\x00" * 15 + b"\x0a"
    ac = b"\x10" + b"\x01" + b"\x00" * 15 + b"\x00"
    dht = b"\xff\xc4" + struct.pack(">H", 2 + len(dc) + len(ac)) + dc + ac
    sos = b"\xff\xda" + struct.pack(">HB", 8, 1) + b"\x01\x00" + b"\x00\x3f\x00"
    # DC code '0', 10 bits of 1016 (8 x 127 after the level shift), AC end-of-block '0', padded with ones.
    data = bytes([0b01111111, 0b00001111])
    return soi + dqt + sof + dht + sos + data + b"\xff\xd9"


def oversized_huffman_jpeg():
    """A JPEG whose one Huffman table claims 16 x 255 codes, more than any table holds."""
    good = white_jpeg_8x8()
    table = b"\x00" + b"\xff" * 16 + b"\x00" * (16 * 255)
    dht = b"\xff\xc4" + struct.pack(">H", 2 + len(table)) + table
    at = good.index(b"\xff\xc4")
    return good[:at] + dht + good[at:]


def write(name, data):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    # 4 x 2: top row red, bottom row half-transparent blue.
    small = png(4, 2, lambda x, y: (255, 0, 0, 255) if y == 0 else (0, 0, 255, 128))
    write("small.png", small)
    write("truncated.png", small[: len(small) // 2])
    write("white8.jpg", white_jpeg_8x8())
    write("huffman_overflow.jpg", oversized_huffman_jpeg())
    write("truncated.jpg", white_jpeg_8x8()[:-4])
    # Atlas page, font page, digit map and nine-patch source: plain grey levels.
    write("atlas.png", png(64, 32, lambda x, y: (x * 4, y * 8, 0, 255)))
    write("font.png", png(32, 32, lambda x, y: (255, 255, 255, 255 if (x + y) % 2 else 0)))
    write("digits.png", png(40, 24, lambda x, y: ((x // 4) * 25, 0, 0, 255)))
    write("panel.png", png(30, 20, lambda x, y: (200, 200, 200, 255)))
    # Two 4 x 4 atlases of packed pictures (packed/packed.plist lists them), and a file
    # of a name that is packed too.
    write("packed/atlas-a.png", png(4, 4, lambda x, y: (x * 64, y * 64, 10, 255)))
    write("packed/atlas-b.png", png(4, 4, lambda x, y: (20, x * 64, y * 64, 255)))
    write("packed/wins.png", png(1, 1, lambda x, y: (255, 255, 255, 255)))
    # 3 x 1 grey and alpha: white opaque, grey half-transparent, black clear.
    write("grey.png", png(3, 1, lambda x, y: [(255, 255), (128, 128), (0, 0)][x], grey=True))


if __name__ == "__main__":
    main()
