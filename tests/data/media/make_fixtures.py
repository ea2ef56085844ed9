#!/usr/bin/env python3
"""Writes the small pictures the catalogue tests read. Output lands beside this file."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from pngfile import png  # noqa: E402


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    # A 4 x 2 sheet of 128 x 64 frames, each frame its own shade.
    write("sheet.png", png(512, 128, lambda x, y: ((x // 128) * 60, (y // 64) * 120, 0, 255), 9))
    # A 3 x 2 sheet of 32 x 32 frames.
    write("grid.png", png(96, 64, lambda x, y: ((x // 32) * 80, (y // 32) * 120, 0, 255), 9))
    # The skeleton's one picture.
    write("skeleton.png", png(8, 8, lambda x, y: (255, 255, 255, 255), 9))


if __name__ == "__main__":
    main()
