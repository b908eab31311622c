#!/usr/bin/env python3
"""Draws the ball skins' patterns into assets/skins as PNG files (RGBA,
128 x 64). Only the standard library is used; every run writes the same files.

A pattern is wrapped round the ball by the sphere's texture coordinates: u
goes once round the equator, v from the bottom pole to the top one. The
material's colour multiplies the pattern, so most patterns are white with
darker marks and take the skin's colour; "rainbow", "watermelon" and
"classic" (the default ball's) carry their own colours and are used with a
white material colour.
Run from anywhere: python3 tools/make_skin_art.py
"""

import math
import os
import random
import struct
import zlib

W, H = 128, 64
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "skins")


def write_png(name, pixel):
    """`pixel(u, v)` gives (r, g, b, a) in 0..1 at the centre of each texel."""
    rows = []
    for y in range(H):
        row = bytearray([0])
        v = 1.0 - (y + 0.5) / H  # PNG rows run top down; v runs bottom up
        for x in range(W):
            u = (x + 0.5) / W
            row.extend(max(0, min(255, int(round(c * 255)))) for c in pixel(u, v))
        rows.append(bytes(row))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(data)


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def grey(level):
    return (level, level, level, 1.0)


def stripes(u, v):
    # Six stripes from pole to pole.
    s = 0.5 + 0.5 * math.cos(u * 2 * math.pi * 6)
    return grey(1.0 - 0.55 * smooth(0.45, 0.55, s))


def bands(u, v):
    # Three rings round the ball.
    s = 0.5 + 0.5 * math.cos(v * 2 * math.pi * 3)
    return grey(1.0 - 0.5 * smooth(0.5, 0.6, s))


def dots(u, v):
    # Rows of round dots, fewer towards the poles so they keep their size.
    rows = 6
    j = min(rows - 1, int(v * rows))
    lat = (j + 0.5) / rows
    n = max(1, int(round(12 * math.sin(lat * math.pi))))
    cu = (math.floor(u * n + (0.5 if j % 2 else 0.0)) + 0.5 - (0.5 if j % 2 else 0.0)) / n
    dv = (v - lat) * rows
    d = math.hypot((u - cu) * 2 * math.pi * math.sin(lat * math.pi) * rows / math.pi, dv)
    return grey(1.0 - 0.6 * (1.0 - smooth(0.28, 0.36, d)))


def checker(u, v):
    c = (int(u * 8) + int(v * 4)) % 2
    return grey(1.0 if c else 0.18)


def zebra(u, v):
    s = math.sin(u * 2 * math.pi * 7 + math.sin(v * math.pi * 4) * 1.6)
    return grey(1.0 if s > 0.1 else 0.1)


def seam(u, v):
    # A tennis ball's seam: a wavy line round the ball.
    line = 0.5 + 0.22 * math.sin(u * 2 * math.pi * 2)
    d = abs(v - line)
    return grey(1.0 - 0.75 * (1.0 - smooth(0.02, 0.04, d)))


def stars(u, v):
    rng = random.Random(7)
    level = 0.22
    for _ in range(40):
        su, sv, r = rng.random(), 0.1 + 0.8 * rng.random(), 0.015 + 0.02 * rng.random()
        du = min(abs(u - su), 1 - abs(u - su)) * 2 * math.sin(sv * math.pi)
        d = math.hypot(du, (v - sv)) / r
        level = max(level, 1.0 - smooth(0.3, 1.0, d))
    return grey(level)


def lava(u, v):
    # Cracks: bright where two sines cross near zero.
    a = math.sin(u * 2 * math.pi * 5 + 2.0 * math.sin(v * 9.0))
    b = math.sin(v * math.pi * 7 + 1.5 * math.sin(u * 2 * math.pi * 3))
    d = min(abs(a), abs(b))
    return grey(0.35 + 0.65 * (1.0 - smooth(0.0, 0.25, d)))


def rainbow(u, v):
    hue = v * 0.85
    i = int(hue * 6)
    f = hue * 6 - i
    r, g, b = [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i % 6]
    return (0.25 + 0.75 * r, 0.25 + 0.75 * g, 0.25 + 0.75 * b, 1.0)


def watermelon(u, v):
    s = 0.5 + 0.5 * math.sin(u * 2 * math.pi * 10 + math.sin(v * math.pi * 6) * 0.6)
    dark = smooth(0.55, 0.7, s)
    return (0.45 - 0.3 * dark, 0.85 - 0.35 * dark, 0.35 - 0.25 * dark, 1.0)


def swirl(u, v):
    s = math.sin((u + v * 0.9) * 2 * math.pi * 4)
    return grey(1.0 if s > 0 else 0.45)


def classic(u, v):
    # The default ball: red, with two cream bands crossing at the poles and
    # round the equator, so a roll in any direction turns a band over.
    theta, phi = math.pi * (1.0 - v), 2 * math.pi * u
    n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
    band = max(1.0 - smooth(0.1, 0.14, abs(n[0])), 1.0 - smooth(0.1, 0.14, abs(n[1])))
    red, cream = (0.95, 0.3, 0.4), (1.0, 0.96, 0.88)
    return tuple(r + (c - r) * band for r, c in zip(red, cream)) + (1.0,)


PATTERNS = {
    "classic": classic,
    "stripes": stripes, "bands": bands, "dots": dots, "checker": checker, "zebra": zebra, "seam": seam,
    "stars": stars, "lava": lava, "rainbow": rainbow, "watermelon": watermelon, "swirl": swirl,
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixel in PATTERNS.items():
        write_png(name, pixel)


if __name__ == "__main__":
    main()
