#!/usr/bin/env python3
"""plot_series.py CSV PNG [TITLE]: draws the second column of CSV (with a
header row) against the first as a line on a 720 x 360 PNG, with the axes'
ranges written beside them. Standard library only, so the benchmarks need no
plotting package."""
import csv
import struct
import sys
import zlib

W, H, LEFT, RIGHT, TOP, BOTTOM = 720, 360, 70, 20, 30, 40

# 3 x 5 digits and the few signs the labels use.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
    "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
    "8": "111101111101111", "9": "111101111001111", ".": "000000000000010", "-": "000000111000000",
    " ": "000000000000000", "M": "101111111101101", "B": "110101110101110", "m": "000000111111101",
    "i": "010000010010010", "n": "000000110101101", "s": "000011010001110", "t": "010111010010011",
    "R": "110101110101101", "S": "011100010001110", "r": "000000110100100", "e": "000010111100011",
}


def main():
    source, target = sys.argv[1], sys.argv[2]
    title = sys.argv[3] if len(sys.argv) > 3 else ""
    with open(source, newline="") as f:
        rows = list(csv.reader(f))
    header, rows = rows[0], [(float(r[0]), float(r[1])) for r in rows[1:] if len(r) >= 2]
    if not rows:
        sys.exit("no rows in " + source)
    pixels = bytearray(b"\xff" * (W * H * 3))

    def dot(x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            i = (y * W + x) * 3
            pixels[i:i + 3] = colour

    def line(x0, y0, x1, y1, colour):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for s in range(steps + 1):
            dot(round(x0 + (x1 - x0) * s / steps), round(y0 + (y1 - y0) * s / steps), colour)

    def text(x, y, words, colour=(60, 60, 60), scale=2):
        for n, ch in enumerate(words):
            bits = GLYPHS.get(ch, GLYPHS[" "])
            for k, bit in enumerate(bits):
                if bit == "1":
                    for dx in range(scale):
                        for dy in range(scale):
                            dot(x + n * 4 * scale + (k % 3) * scale + dx, y + (k // 3) * scale + dy, colour)

    xs, ys = [r[0] for r in rows], [r[1] for r in rows]
    x_lo, x_hi = min(xs), max(xs) if max(xs) > min(xs) else min(xs) + 1
    y_lo, y_hi = min(ys), max(ys)
    pad = max((y_hi - y_lo) * 0.1, 1.0)
    y_lo, y_hi = y_lo - pad, y_hi + pad

    def px(x):
        return LEFT + round((x - x_lo) / (x_hi - x_lo) * (W - LEFT - RIGHT))

    def py(y):
        return H - BOTTOM - round((y - y_lo) / (y_hi - y_lo) * (H - TOP - BOTTOM))

    line(LEFT, TOP, LEFT, H - BOTTOM, (0, 0, 0))
    line(LEFT, H - BOTTOM, W - RIGHT, H - BOTTOM, (0, 0, 0))
    for frac in (0, 0.5, 1):
        y = y_lo + (y_hi - y_lo) * frac
        line(LEFT - 4, py(y), W - RIGHT, py(y), (225, 225, 225))
        text(4, py(y) - 5, "%.1f" % y)
    for frac in (0, 0.5, 1):
        x = x_lo + (x_hi - x_lo) * frac
        text(px(x) - 10, H - BOTTOM + 8, "%g" % round(x, 1))
    for (x0, y0), (x1, y1) in zip(rows, rows[1:]):
        line(px(x0), py(y0), px(x1), py(y1), (200, 40, 50))
    for x, y in rows:
        for d in (-1, 0, 1):
            dot(px(x) + d, py(y), (200, 40, 50))
            dot(px(x), py(y) + d, (200, 40, 50))
    text(LEFT, 8, title or header[1])

    raw = b"".join(b"\x00" + bytes(pixels[r * W * 3:(r + 1) * W * 3]) for r in range(H))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(target, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
