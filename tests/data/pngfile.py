"""The PNG writer the fixture scripts share."""
import struct
import zlib


def png(width, height, pixel, level=-1, grey=False):
    """RGBA PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b, a); y = 0 is the top row.
    With grey, a grey-and-alpha PNG whose pixel(x, y) gives (grey, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 4 if grey else 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, level)) + chunk(b"IEND", b"")
