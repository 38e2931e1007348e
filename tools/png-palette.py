#!/usr/bin/env python3
"""Rewrites an 8-bit RGB or RGBA PNG with a palette: one byte a pixel instead of three or four,
which the game's PNG decoder inflates several times faster (the flags of the first screen).
With more than 256 colours the rarest ones (the shades of anti-aliased edges) take the
nearest of the 256 most common. Usage: png-palette.py IN.png OUT.png"""
import struct
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG file"
    at, idat = 8, b""
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    assert depth == 8 and colour in (2, 6) and interlace == 0, path + ": not an 8-bit RGB(A) PNG"
    bpp = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * bpp
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([bytes(row[x:x + bpp]) for x in range(0, stride, bpp)])
        previous = row
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main(source, target):
    width, height, rows = read_png(source)
    counts = {}
    for row in rows:
        for pixel in row:
            counts[pixel] = counts.get(pixel, 0) + 1
    kept = sorted(sorted(counts), key=lambda p: -counts[p])[:256]
    index = {p: i for i, p in enumerate(kept)}

    def nearest(pixel):
        return min(range(len(kept)), key=lambda i: sum((u - v) ** 2 for u, v in zip(kept[i], pixel)))

    for pixel in counts:
        if pixel not in index:
            index[pixel] = nearest(pixel)
    raw = b"".join(b"\0" + bytes(index[p] for p in row) for row in rows)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(p[:3] for p in kept))
    if any(len(p) == 4 and p[3] != 255 for p in kept):
        png += chunk(b"tRNS", bytes(p[3] for p in kept))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(target, "wb").write(png)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
