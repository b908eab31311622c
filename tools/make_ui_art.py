#!/usr/bin/env python3
"""Draws Deflect's interface art into assets/ui/art: one atlas (atlas.png)
and a sprite file per picture naming its rectangle there.

Every shape is a signed-distance function (distance in pixels, negative
inside), so edges are anti-aliased exactly, at any size. Plain white shapes
are tinted by the images that show them; the hand and the result faces carry
their own colours. Run from anywhere: python3 tools/make_ui_art.py
Only the standard library is used.
"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui", "art")


# --- signed distances (units: pixels; y grows downwards as in the file) ---

def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def rounded_box(px, py, cx, cy, hw, hh, r):
    qx = abs(px - cx) - hw + r
    qy = abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def segment(px, py, ax, ay, bx, by, r):
    pax, pay, bax, bay = px - ax, py - ay, bx - ax, by - ay
    h = max(0.0, min(1.0, (pax * bax + pay * bay) / (bax * bax + bay * bay)))
    return math.hypot(pax - bax * h, pay - bay * h) - r


def triangle(px, py, pts):
    """Distance to a convex polygon given clockwise or counter-clockwise."""
    d = min(segment(px, py, *pts[i], *pts[(i + 1) % len(pts)], 0.0) for i in range(len(pts)))
    inside = True
    sign = None
    for i in range(len(pts)):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % len(pts)]
        c = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
        s = c >= 0
        if sign is None:
            sign = s
        elif s != sign:
            inside = False
    return -d if inside else d


def arc(px, py, cx, cy, r, thickness, start_deg, end_deg):
    """A ring of radius r from start to end (degrees, counter-clockwise on screen), round ends."""
    ang = math.degrees(math.atan2(-(py - cy), px - cx)) % 360
    s, e = start_deg % 360, end_deg % 360
    within = (s <= ang <= e) if s <= e else (ang >= s or ang <= e)
    if within:
        return abs(math.hypot(px - cx, py - cy) - r) - thickness
    ends = []
    for a in (start_deg, end_deg):
        ex = cx + r * math.cos(math.radians(a))
        ey = cy - r * math.sin(math.radians(a))
        ends.append(math.hypot(px - ex, py - ey) - thickness)
    return min(ends)


# --- rendering ---

def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def render(size, shade):
    """shade(x, y) -> (r, g, b, a) in 0..1 at the pixel centre."""
    w, h = size
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            r, g, b, a = shade(x + 0.5, y + 0.5)
            row += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def white(dist):
    return lambda x, y: (1.0, 1.0, 1.0, coverage(dist(x, y)))


def layered(layers):
    """layers: [(dist, (r, g, b))] back to front, composited with 'over'."""
    def shade(x, y):
        r = g = b = a = 0.0
        for dist, (cr, cg, cb) in layers:
            c = coverage(dist(x, y))
            if c <= 0:
                continue
            na = c + a * (1 - c)
            r = (cr * c + r * a * (1 - c)) / na
            g = (cg * c + g * a * (1 - c)) / na
            b = (cb * c + b * a * (1 - c)) / na
            a = na
        return (r, g, b, a)
    return shade


def write_png(path, image):
    w, h, raw = image
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_sprite(name, rect, border=None):
    text = '{"texture": "assets/ui/art/atlas.png", "rect": [%d, %d, %d, %d]' % rect
    if border:
        text += ', "border": [%d, %d, %d, %d]' % border
    with open(os.path.join(OUT, name + ".sprite"), "w") as f:
        f.write(text + "}\n")


# --- the art ---

def speaker(x, y, s):
    body = rounded_box(x, y, s * 0.26, s * 0.5, s * 0.1, s * 0.13, s * 0.04)
    cone = triangle(x, y, [(s * 0.26, s * 0.4), (s * 0.5, s * 0.18), (s * 0.5, s * 0.82), (s * 0.26, s * 0.6)])
    return min(body, cone - s * 0.03)


def gear(x, y, s):
    cx = cy = s * 0.5
    teeth = []
    for k in range(8):
        a = math.radians(k * 45.0)
        # The point in the frame of tooth k, which points along +x.
        dx, dy = x - cx, y - cy
        tx = dx * math.cos(a) + dy * math.sin(a)
        ty = -dx * math.sin(a) + dy * math.cos(a)
        teeth.append(rounded_box(tx, ty, s * 0.34, 0.0, s * 0.09, s * 0.075, s * 0.02))
    body = min(circle(x, y, cx, cy, s * 0.3), *teeth)
    return max(body, -circle(x, y, cx, cy, s * 0.12))


def phone(x, y, s):
    outline = abs(rounded_box(x, y, s * 0.5, s * 0.5, s * 0.16, s * 0.28, s * 0.06)) - s * 0.035
    return min(outline, segment(x, y, s * 0.46, s * 0.69, s * 0.54, s * 0.69, s * 0.025))


def vibrating(x, y, s):
    return min(phone(x, y, s),
               arc(x, y, s * 0.5, s * 0.5, s * 0.27, s * 0.03, -25, 25),
               arc(x, y, s * 0.5, s * 0.5, s * 0.27, s * 0.03, 155, 205),
               arc(x, y, s * 0.5, s * 0.5, s * 0.38, s * 0.03, -20, 20),
               arc(x, y, s * 0.5, s * 0.5, s * 0.38, s * 0.03, 160, 200))


def bars(x, y, s):
    return min(rounded_box(x, y, s * 0.28, s * 0.66, s * 0.07, s * 0.12, s * 0.03),
               rounded_box(x, y, s * 0.5, s * 0.56, s * 0.07, s * 0.22, s * 0.03),
               rounded_box(x, y, s * 0.72, s * 0.46, s * 0.07, s * 0.32, s * 0.03))


def note(x, y, s):
    """An eighth note: a round head, its stem and a flag."""
    return min(circle(x, y, s * 0.38, s * 0.7, s * 0.14),
               segment(x, y, s * 0.5, s * 0.7, s * 0.5, s * 0.2, s * 0.045),
               segment(x, y, s * 0.5, s * 0.2, s * 0.74, s * 0.38, s * 0.05))


def struck(x, y, s, dist):
    """`dist` with a diagonal stroke through it, cut free by a gap on both sides."""
    stroke = segment(x, y, s * 0.2, s * 0.2, s * 0.8, s * 0.8, s * 0.045)
    gap = segment(x, y, s * 0.2, s * 0.2, s * 0.8, s * 0.8, s * 0.1)
    return min(max(dist(x, y, s), -gap), stroke)


def hand(s):
    outline = (0.36, 0.22, 0.16)
    skin = (1.0, 0.84, 0.70)
    def shape(x, y, grow):
        finger = segment(x, y, s * 0.34, s * 0.16, s * 0.34, s * 0.55, s * 0.1)
        palm = rounded_box(x, y, s * 0.53, s * 0.72, s * 0.26, s * 0.2, s * 0.13)
        knuckles = min(circle(x, y, s * 0.54, s * 0.54, s * 0.1), circle(x, y, s * 0.7, s * 0.57, s * 0.095))
        thumb = segment(x, y, s * 0.32, s * 0.74, s * 0.21, s * 0.6, s * 0.085)
        return min(finger, palm, knuckles, thumb) - grow
    lines = lambda x, y: min(segment(x, y, s * 0.46, s * 0.6, s * 0.46, s * 0.66, s * 0.014),
                             segment(x, y, s * 0.62, s * 0.63, s * 0.62, s * 0.69, s * 0.014))
    return layered([(lambda x, y: shape(x, y, s * 0.03), outline), (lambda x, y: shape(x, y, 0), skin),
                    (lines, outline)])


def face(s, happy):
    fill = (1.0, 0.80, 0.20) if happy else (0.62, 0.70, 0.86)
    ink = (0.30, 0.20, 0.10) if happy else (0.16, 0.20, 0.32)
    head = lambda x, y: circle(x, y, s * 0.5, s * 0.5, s * 0.44)
    ring = lambda x, y: abs(circle(x, y, s * 0.5, s * 0.5, s * 0.44)) - s * 0.025
    eyes = lambda x, y: min(circle(x, y, s * 0.36, s * 0.4, s * 0.055), circle(x, y, s * 0.64, s * 0.4, s * 0.055))
    if happy:
        mouth = lambda x, y: arc(x, y, s * 0.5, s * 0.52, s * 0.2, s * 0.035, 200, 340)
    else:
        mouth = lambda x, y: arc(x, y, s * 0.5, s * 0.82, s * 0.2, s * 0.035, 50, 130)
    return layered([(head, fill), (ring, ink), (eyes, ink), (mouth, ink)])


def main():
    os.makedirs(OUT, exist_ok=True)
    s = 128
    art = {
        # Sliced plates: 128 px with a 48 px border keeps the corner radius.
        "rounded_rect": (white(lambda x, y: rounded_box(x, y, 64, 64, 63, 63, 44)), (48, 48, 48, 48)),
        "circle": (white(lambda x, y: circle(x, y, 64, 64, 63)), None),
        "play": (white(lambda x, y: triangle(x, y, [(s * 0.34, s * 0.2), (s * 0.82, s * 0.5), (s * 0.34, s * 0.8)])
                        - s * 0.04), None),
        "next": (white(lambda x, y: min(segment(x, y, s * 0.2, s * 0.5, s * 0.74, s * 0.5, s * 0.07),
                                        segment(x, y, s * 0.52, s * 0.26, s * 0.78, s * 0.5, s * 0.07),
                                        segment(x, y, s * 0.52, s * 0.74, s * 0.78, s * 0.5, s * 0.07))), None),
        "restart": (white(lambda x, y: min(arc(x, y, s * 0.5, s * 0.52, s * 0.28, s * 0.065, 110, 400),
                                           triangle(x, y, [(s * 0.24, s * 0.26), (s * 0.44, s * 0.1),
                                                           (s * 0.44, s * 0.42)]) - s * 0.02)), None),
        "sound_on": (white(lambda x, y: min(speaker(x, y, s),
                                            arc(x, y, s * 0.5, s * 0.5, s * 0.16, s * 0.045, -45, 45),
                                            arc(x, y, s * 0.5, s * 0.5, s * 0.31, s * 0.045, -50, 50))), None),
        "sound_off": (white(lambda x, y: min(speaker(x, y, s),
                                             segment(x, y, s * 0.62, s * 0.38, s * 0.86, s * 0.62, s * 0.045),
                                             segment(x, y, s * 0.62, s * 0.62, s * 0.86, s * 0.38, s * 0.045))), None),
        "gear": (white(lambda x, y: gear(x, y, s)), None),
        "vibrate_on": (white(lambda x, y: vibrating(x, y, s)), None),
        "vibrate_off": (white(lambda x, y: struck(x, y, s, phone)), None),
        "chart_on": (white(lambda x, y: bars(x, y, s)), None),
        "chart_off": (white(lambda x, y: struck(x, y, s, bars)), None),
        "music_on": (white(lambda x, y: note(x, y, s)), None),
        "music_off": (white(lambda x, y: struck(x, y, s, note)), None),
    }
    pictures = {}  # name -> (image, border)
    for name, (shade, border) in art.items():
        pictures[name] = (render((128, 128), shade), border)
    pictures["hand"] = (render((160, 200), hand_scaled(160, 200)), None)
    for name, happy in (("face_win", True), ("face_lose", False)):
        pictures[name] = (render((256, 256), face(256, happy)), None)
    atlas, rects = pack(pictures)
    write_png(os.path.join(OUT, "atlas.png"), atlas)
    for name, (_, border) in pictures.items():
        write_sprite(name, rects[name], border)


# Every picture sits in the atlas with its edge pixels repeated PAD times
# around it, so that filtering at its edge reads what it would read from a
# texture of its own (clamped to the edge), never a neighbour.
PAD = 1
ATLAS_WIDTH = 1024


def pack(pictures):
    """Shelves, tallest pictures first. Returns the atlas image and each
    picture's rectangle (x, y, width, height; y from the bottom, as sprites count)."""
    order = sorted(pictures, key=lambda n: (-pictures[n][0][1], n))
    places, x, y, shelf = {}, 0, 0, 0
    for name in order:
        w, h, _ = pictures[name][0]
        cw, ch = w + 2 * PAD, h + 2 * PAD
        if x + cw > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x + PAD, y + PAD)
        x += cw
        shelf = max(shelf, ch)
    height = y + shelf
    pixels = bytearray(ATLAS_WIDTH * height * 4)
    for name, (left, top) in places.items():
        w, h, raw = pictures[name][0]
        for row in range(-PAD, h + PAD):
            src = min(max(row, 0), h - 1)
            line = raw[src * (w * 4 + 1) + 1:(src + 1) * (w * 4 + 1)]
            line = line[:4] * PAD + line + line[-4:] * PAD
            at = ((top + row) * ATLAS_WIDTH + left - PAD) * 4
            pixels[at:at + len(line)] = line
    rows = b"".join(b"\0" + bytes(pixels[r * ATLAS_WIDTH * 4:(r + 1) * ATLAS_WIDTH * 4]) for r in range(height))
    rects = {}
    for name, (left, top) in places.items():
        w, h, _ = pictures[name][0]
        rects[name] = (left, height - top - h, w, h)
    return (ATLAS_WIDTH, height, rows), rects


def hand_scaled(w, h):
    # The hand is drawn in a square of side h, shifted so that it fills w;
    # its fingertip sits at 30 % of the width, on the top edge.
    shade = hand(h)
    return lambda x, y: shade(x + (h - w) * 0.3, y)


if __name__ == "__main__":
    main()
