#!/usr/bin/env python3
"""Builds Deflect's shaped meshes into assets/meshes as vertex meshes.

A vertex mesh ({"shape": "vertices", ...}) lists positions, normals, uvs and
colours as flat lists and three indices a triangle, wound as the engine's Mesh
says (the front face's normal is cross(b - a, c - a)). Colours are baked
ambient shading: lit materials multiply them in, so a tile darkens softly into
its edges and down its sides without any work while drawing, and props carry
their own colours so a whole set of them draws with one white material.

Sizes are those of the shapes they replace (the board's framing measures
meshes), and no mesh here is a collider: physics keeps its boxes.
Run from anywhere: python3 tools/make_meshes.py (standard library only;
every run writes the same files).
"""

import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "meshes")


class Mesh:
    def __init__(self):
        self.p, self.n, self.uv, self.c, self.i = [], [], [], [], []

    def vertex(self, p, n, c=(1, 1, 1, 1), uv=(0, 0)):
        self.p.append(p)
        self.n.append(n)
        self.c.append(c)
        self.uv.append(uv)
        return len(self.p) - 1

    def tri(self, a, b, c):
        self.i.extend((a, b, c))

    def quad(self, a, b, c, d):
        """a b c d around a face, front side seen turning clockwise on screen (see Mesh)."""
        self.i.extend((a, b, c, a, c, d))

    def add(self, other):
        base = len(self.p)
        self.p += other.p
        self.n += other.n
        self.c += other.c
        self.uv += other.uv
        self.i += [base + k for k in other.i]

    def wound(self):
        """The triangles turned, where needed, so that each front face looks
        the way its vertices' normals do (the engine culls back faces)."""
        out = []
        for t in range(0, len(self.i), 3):
            a, b, c = self.i[t:t + 3]
            face = cross(sub(self.p[b], self.p[a]), sub(self.p[c], self.p[a]))
            towards = sum(face[k] * (self.n[a][k] + self.n[b][k] + self.n[c][k]) for k in range(3))
            out.extend((a, c, b) if towards < 0 else (a, b, c))
        return out

    def write(self, name, uvs=False, digits=3):
        def flat(rows, digits):
            out = []
            for row in rows:
                for v in row:
                    r = round(v, digits)
                    out.append(0 if r == 0 else (int(r) if r == int(r) else r))
            return out

        doc = {"shape": "vertices", "positions": flat(self.p, digits), "normals": flat(self.n, 2)}
        if uvs:
            doc["uvs"] = flat(self.uv, 3)
        if any(c != (1, 1, 1, 1) for c in self.c):
            doc["colors"] = flat(self.c, 2)
        doc["indices"] = self.wound()
        with open(os.path.join(OUT, name + ".mesh"), "w") as f:
            f.write(json.dumps(doc, separators=(",", ":")) + "\n")


def norm(v):
    length = math.sqrt(sum(x * x for x in v))
    return tuple(x / length for x in v) if length > 0 else (0.0, 1.0, 0.0)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def axis_steps(h, bevel, inner_steps, round_edge=True):
    """Grid coordinates along one axis of a face: the bevel's round, then the flat."""
    inner = h - bevel
    flat = [-inner + 2 * inner * k / inner_steps for k in range(inner_steps + 1)]
    if not round_edge:
        return [-h] + flat + [h]
    return [-h, -inner - bevel * 0.5] + flat + [inner + bevel * 0.5, h]


def rounded_box(size, bevel, shade, bottom=False, inner_steps=2, round_edge=True):
    """A box of full `size` whose edges are rounded with radius `bevel`.
    `shade(position, normal)` gives each vertex its baked ambient term."""
    hx, hy, hz = (s / 2 for s in size)
    inner = (hx - bevel, hy - bevel, hz - bevel)
    m = Mesh()
    # Each face: its normal axis and sign, and its two grid axes (u, v) with
    # cross(u, v) along the outward normal.
    faces = [(1, 1, 2, 0), (0, 1, 1, 2), (0, -1, 2, 1), (2, 1, 0, 1), (2, -1, 1, 0)]
    if bottom:
        faces.append((1, -1, 0, 2))
    half = (hx, hy, hz)
    for axis, sign, ua, va in faces:
        us = axis_steps(half[ua], bevel, inner_steps, round_edge)
        vs = axis_steps(half[va], bevel, inner_steps, round_edge)
        index = {}
        for a, u in enumerate(us):
            for b, v in enumerate(vs):
                g = [0.0, 0.0, 0.0]
                g[axis] = sign * half[axis]
                g[ua] = u
                g[va] = v
                q = [max(-inner[k], min(inner[k], g[k])) for k in range(3)]
                d = norm(sub(g, q))
                p = tuple(q[k] + d[k] * bevel for k in range(3))
                s = shade(p, d)
                index[a, b] = m.vertex(p, d, (s, s, s, 1))
        for a in range(len(us) - 1):
            for b in range(len(vs) - 1):
                i00, i10, i11, i01 = index[a, b], index[a + 1, b], index[a + 1, b + 1], index[a, b + 1]
                # cross(u, v) points out: (a,b) -> (a,b+1) -> (a+1,b+1) runs clockwise seen from outside.
                m.quad(i00, i01, i11, i10)
    return m


def chamfer_box(size, bevel, shade):
    """A box of full `size` whose top edges and upright edges are cut by a
    chamfer `bevel` wide, the chamfers shaded round (their normals turn from
    the top's to the sides' across them); no bottom (it lies on the ground).
    30 triangles. `shade(position, normal)` gives each vertex its baked
    ambient term."""
    hx, hy, hz = (s / 2 for s in size)
    ix, iz, top, shoulder = hx - bevel, hz - bevel, hy, hy - bevel
    m = Mesh()

    def v(p, n):
        n = norm(n)
        s_ = shade(p, n)
        return m.vertex(p, n, (s_, s_, s_, 1))

    up = (0, 1, 0)
    corners = [(1, 1), (-1, 1), (-1, -1), (1, -1)]
    # The flat top.
    m.quad(*[v((sx * ix, top, sz * iz), up) for sx, sz in corners])
    for k in range(4):
        (ax, az), (bx, bz) = corners[k], corners[(k + 1) % 4]
        # The side this pair of corners bounds: its outward normal.
        nx, nz = (0, az) if az == bz else (ax, 0)
        side = (nx, 0, nz)
        # Where the chamfer meets the side below each corner of the top.
        def out(sx, sz):
            return (sx * (hx if nx else ix), shoulder, sz * (hz if nz else iz))
        # Chamfer strip along this edge: normals from up to the side's.
        m.quad(v((ax * ix, top, az * iz), up), v((bx * ix, top, bz * iz), up),
               v(out(bx, bz), side), v(out(ax, az), side))
        # The side face below it.
        m.quad(v(out(ax, az), side), v(out(bx, bz), side),
               v(out(bx, bz)[:1] + (-hy,) + out(bx, bz)[2:], side), v(out(ax, az)[:1] + (-hy,) + out(ax, az)[2:], side))
    for sx, sz in corners:
        # The corner: a triangle at the top, the upright chamfer below it.
        diag = (sx, 0, sz)
        a = (sx * hx, shoulder, sz * iz)
        b = (sx * ix, shoulder, sz * hz)
        m.tri(v((sx * ix, top, sz * iz), up), v(a, (sx, 0, 0)), v(b, (0, 0, sz)))
        m.quad(v(a, (sx, 0, 0)), v(b, (0, 0, sz)), v((b[0], -hy, b[2]), (0, 0, sz)), v((a[0], -hy, a[2]), (sx, 0, 0)))
    return m


def tile_shade(size, lift=0.0):
    """Soft ambient light of a tile lying on the ground: full on its top,
    falling off over its rounded rim and darker down its sides to the ground."""
    hx, hy, hz = (s / 2 for s in size)

    def shade(p, n):
        height = (p[1] + hy) / (2 * hy)  # 0 at the bottom, 1 at the top
        edge = max(abs(p[0]) / hx, abs(p[2]) / hz)  # 1 at the outer rim
        top = 1.0 - 0.07 * smooth((edge - 0.55) / 0.45)
        side = 0.58 + 0.42 * smooth(height)
        return round(min(top, side) + lift, 3) if n[1] < 0.99 else round(top + lift, 3)

    return shade


def sphere(radius, longitudes, latitudes):
    """A smooth sphere, u once round the equator, v from the bottom pole up
    (as the ball skins' patterns are drawn)."""
    m = Mesh()
    rows = []
    for j in range(latitudes + 1):
        v = j / latitudes
        theta = math.pi * (1 - v)  # from the bottom pole (pi) to the top (0)
        row = []
        for i in range(longitudes + 1):
            u = i / longitudes
            phi = 2 * math.pi * u
            n = (math.sin(theta) * math.cos(phi), math.cos(theta), math.sin(theta) * math.sin(phi))
            row.append(m.vertex(tuple(radius * x for x in n), n, uv=(u, v)))
        rows.append(row)
    for j in range(latitudes):
        for i in range(longitudes):
            a, b, c, d = rows[j][i], rows[j][i + 1], rows[j + 1][i + 1], rows[j + 1][i]
            if j > 0:
                m.tri(a, d, b)
            if j < latitudes - 1:
                m.tri(b, d, c)
    return m


def tube(points, radius, segments, colour, caps=False):
    """A smooth tube through `points` (rings carried without twisting)."""
    m = Mesh()
    rings = []
    prev_side = None
    for k, p in enumerate(points):
        a = points[max(k - 1, 0)]
        b = points[min(k + 1, len(points) - 1)]
        t = norm(sub(b, a))
        if prev_side is None:
            ref = (0, 1, 0) if abs(t[1]) < 0.9 else (1, 0, 0)
            side = norm(cross(t, ref))
        else:
            side = norm(sub(prev_side, tuple(t[i] * sum(prev_side[j] * t[j] for j in range(3)) for i in range(3))))
        prev_side = side
        up = cross(side, t)
        ring = []
        for s in range(segments):
            ang = 2 * math.pi * s / segments
            n = tuple(math.cos(ang) * side[i] + math.sin(ang) * up[i] for i in range(3))
            ring.append(m.vertex(tuple(p[i] + radius * n[i] for i in range(3)), n, colour))
        rings.append(ring)
    for k in range(len(rings) - 1):
        for s in range(segments):
            a, b = rings[k][s], rings[k][(s + 1) % segments]
            c, d = rings[k + 1][(s + 1) % segments], rings[k + 1][s]
            m.quad(a, d, c, b)
    if caps:
        for k, sign in ((0, -1), (len(points) - 1, 1)):
            t = norm(sub(points[min(k + 1, len(points) - 1)], points[max(k - 1, 0)]))
            n = tuple(sign * x for x in t)
            centre = m.vertex(points[k], n, colour)
            ring = [m.vertex(m.p[v], n, colour) for v in rings[k]]
            for s in range(segments):
                a, b = ring[s], ring[(s + 1) % segments]
                if sign > 0:
                    m.tri(centre, b, a)
                else:
                    m.tri(centre, a, b)
    return m


def cylinder(radius, height, segments, colour, base=0.0, top_colour=None, bottom_shade=1.0):
    """A capped upright cylinder from y = base to base + height, smooth sides,
    its sides darkening to `bottom_shade` at the foot."""
    m = Mesh()
    top_colour = top_colour or colour
    y0, y1 = base, base + height
    lo = tuple(x * bottom_shade for x in colour[:3]) + (colour[3],)
    ring0, ring1, capv = [], [], []
    for s in range(segments):
        ang = 2 * math.pi * s / segments
        n = (math.cos(ang), 0.0, math.sin(ang))
        ring0.append(m.vertex((radius * n[0], y0, radius * n[2]), n, lo))
        ring1.append(m.vertex((radius * n[0], y1, radius * n[2]), n, colour))
        capv.append(m.vertex((radius * n[0], y1, radius * n[2]), (0, 1, 0), top_colour))
    for s in range(segments):
        t = (s + 1) % segments
        m.quad(ring0[s], ring1[s], ring1[t], ring0[t])
    centre = m.vertex((0, y1, 0), (0, 1, 0), top_colour)
    for s in range(segments):
        m.tri(centre, capv[(s + 1) % segments], capv[s])
    return m


def translate(mesh, offset, rotate_y=0.0):
    c, s = math.cos(math.radians(rotate_y)), math.sin(math.radians(rotate_y))

    def r(v):
        # A rotation about y by rotate_y degrees, as the engine turns a transform.
        return (v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c)

    out = Mesh()
    out.p = [tuple(a + b for a, b in zip(r(p), offset)) for p in mesh.p]
    out.n = [r(n) for n in mesh.n]
    out.c, out.uv, out.i = list(mesh.c), list(mesh.uv), list(mesh.i)
    return out


def flat_quad(m, corners, colour, normal=(0, 1, 0)):
    """A flat quad from four corners given clockwise seen from its front."""
    ids = [m.vertex(p, normal, colour) for p in corners]
    m.quad(*ids)


def snap_marker():
    """What a free cell shows: four corner brackets and a plus in the middle
    over a fill, flat on the cell (the material's colour tints both).
    Nothing like a block: no height, no solid face."""
    m = Mesh()
    h, w, arm, y, yi = 2.15, 0.22, 1.0, 0.03, 0.035
    # The cell's own ground is hidden while it is free: the fill stands in
    # for it, a pale lilac, under ink of deep indigo.
    fill = (0.86, 0.85, 0.96, 0.9)
    ink = (0.34, 0.3, 0.6, 1)
    g = 2.45  # the whole cell
    flat_quad(m, [(-g, y, -g), (-g, y, g), (g, y, g), (g, y, -g)], fill)
    for sx in (-1, 1):
        for sz in (-1, 1):
            # The long arm along x and the one along z of each corner.
            xs = sorted((sx * h, sx * (h - arm)))
            zs = sorted((sz * h, sz * (h - w)))
            flat_quad(m, [(xs[0], yi, zs[0]), (xs[0], yi, zs[1]), (xs[1], yi, zs[1]), (xs[1], yi, zs[0])], ink)
            xs = sorted((sx * h, sx * (h - w)))
            zs = sorted((sz * (h - w), sz * (h - arm)))
            flat_quad(m, [(xs[0], yi, zs[0]), (xs[0], yi, zs[1]), (xs[1], yi, zs[1]), (xs[1], yi, zs[0])], ink)
    p, t = 0.55, 0.11
    flat_quad(m, [(-p, yi, -t), (-p, yi, t), (p, yi, t), (p, yi, -t)], ink)
    flat_quad(m, [(-t, yi, -p), (-t, yi, -t), (t, yi, -t), (t, yi, -p)], ink)
    flat_quad(m, [(-t, yi, t), (-t, yi, p), (t, yi, p), (t, yi, t)], ink)
    return m


def ring(inner, outer, y, segments, colour_in, colour_out):
    m = Mesh()
    a, b = [], []
    for s in range(segments):
        ang = 2 * math.pi * s / segments
        c, si = math.cos(ang), math.sin(ang)
        a.append(m.vertex((inner * c, y, inner * si), (0, 1, 0), colour_in))
        b.append(m.vertex((outer * c, y, outer * si), (0, 1, 0), colour_out))
    for s in range(segments):
        t = (s + 1) % segments
        m.quad(a[s], a[t], b[t], b[s])
    return m


def hole_pit(radius, segments):
    """A board hole, drawn on its tile: a raised light lip round a well that
    shades from dark grey at its mouth to black in the middle, its far wall
    a little lighter (lit from above) so it reads as depth. Its base is at
    y = 0 (the tile's top lies under it)."""
    m = Mesh()
    lip_hi, lip_lo = (0.86, 0.84, 0.8, 1), (0.55, 0.53, 0.5, 1)
    lip = radius + 0.3
    # The lip: a low rounded wall, outside face then top.
    outer, top_out, top_in = [], [], []
    for s in range(segments):
        ang = 2 * math.pi * s / segments
        c, si = math.cos(ang), math.sin(ang)
        outer.append((m.vertex((lip * c, 0.0, lip * si), (c, 0.3, si), lip_lo),
                      m.vertex((lip * c, 0.07, lip * si), norm((c, 1.0, si)), lip_hi)))
        top_out.append(m.vertex((lip * c, 0.07, lip * si), norm((c * 0.3, 1.0, si * 0.3)), lip_hi))
        top_in.append(m.vertex((radius * c, 0.07, radius * si), norm((-c * 0.5, 1.0, -si * 0.5)), lip_hi))
    for s in range(segments):
        t = (s + 1) % segments
        m.quad(outer[s][0], outer[s][1], outer[t][1], outer[t][0])
        m.quad(top_out[s], top_out[t], top_in[t], top_in[s])
    # The well: rings from its mouth to its middle, darkening inwards; the
    # far side (+z, away from the camera) catches a little light.
    rings_ = []
    for k, (r, base) in enumerate(((radius, 0.3), (radius * 0.8, 0.12), (radius * 0.5, 0.04), (0.0, 0.02))):
        row = []
        for s in range(segments):
            ang = 2 * math.pi * s / segments
            lit = base * (1.0 + 0.6 * max(0.0, math.sin(ang)) * (1 - k / 3))
            row.append(m.vertex((r * math.cos(ang), 0.07 if k == 0 else 0.02, r * math.sin(ang)), (0, 1, 0),
                                (lit, lit, lit * 1.1, 1)))
        rings_.append(row)
    for k in range(len(rings_) - 1):
        for s in range(segments):
            t = (s + 1) % segments
            m.quad(rings_[k][s], rings_[k][t], rings_[k + 1][t], rings_[k + 1][s])
    return m


def gutter_trench(size, depth, kerb):
    """The pit round the board: a square trench inside a low kerb, its sides
    falling to a dark floor, wholly unlike a board hole's round well on a
    tile. Shallow (the floor at y = -depth), so the ground of the location,
    just under the board, never covers it."""
    m = Mesh()
    h = size / 2
    f = h - 0.45
    k = h - 0.18
    kerb_top = (0.72, 0.72, 0.74, 1)
    kerb_foot = (0.42, 0.42, 0.45, 1)
    low = (0.16, 0.17, 0.2, 1)
    floor = (0.12, 0.13, 0.16, 1)
    centre = (0.07, 0.08, 0.1, 1)
    ids = [m.vertex((x, -depth, z), (0, 1, 0), centre if (x, z) == (0, 0) else floor)
           for x, z in ((-f, -f), (-f, f), (f, f), (f, -f), (0, 0))]
    for i in range(4):
        m.tri(ids[4], ids[(i + 1) % 4], ids[i])
    for ang in (0, 90, 180, 270):
        side = Mesh()
        # The kerb's outer face, its top, then the slope inwards to the floor.
        n_out, n_top, n_in = (0, 0.3, 1), (0, 1, 0), norm((0, 1.0, -1.2))
        side.quad(side.vertex((-h, -depth, h), n_out, kerb_foot), side.vertex((-h, kerb, h), n_out, kerb_top),
                  side.vertex((h, kerb, h), n_out, kerb_top), side.vertex((h, -depth, h), n_out, kerb_foot))
        side.quad(side.vertex((-h, kerb, h), n_top, kerb_top), side.vertex((-k, kerb, k), n_top, kerb_top),
                  side.vertex((k, kerb, k), n_top, kerb_top), side.vertex((h, kerb, h), n_top, kerb_top))
        side.quad(side.vertex((-k, kerb, k), n_in, kerb_foot), side.vertex((-f, -depth, f), n_in, low),
                  side.vertex((f, -depth, f), n_in, low), side.vertex((k, kerb, k), n_in, kerb_foot))
        m.add(translate(side, (0, 0, 0), ang))
    return m


def gate_post():
    """One post of the gates: a round pillar on a square plinth with a ball
    on top, 2 units high from its centre's -1 to +1 (as the box it replaces)."""
    white = (1, 1, 1, 1)
    m = chamfer_box((0.78, 0.3, 0.78), 0.08, lambda p, n: 0.7 + 0.3 * smooth((p[1] + 0.15) / 0.3))
    m = translate(m, (0, -1 + 0.15, 0))
    m.add(cylinder(0.24, 1.6, 8, white, base=-0.7, bottom_shade=0.72))
    m.add(translate(sphere(0.32, 8, 5), (0, 1.0 - 0.1, 0)))
    return m


def gate_arch():
    """The arch over the gates: a half ring from one post's top to the other's,
    centred where the old bar stood (y 0 is the posts' tops)."""
    points = []
    span, rise = 2.0, 1.05
    for k in range(11):
        a = math.pi * k / 10
        points.append((-span * math.cos(a), rise * math.sin(a) - 0.1, 0.0))
    m = tube(points, 0.17, 6, (1, 1, 1, 1))
    return m


def goal_pad():
    """The glow on the goal cell: a soft disc fading out to the cell's edge
    with a brighter ring, for an additive unlit material."""
    m = Mesh()
    segments = 16
    radii = [0.0, 1.2, 1.55, 1.75, 2.3]
    alpha = [0.55, 0.35, 0.9, 0.35, 0.0]
    rings_ = []
    for r, a in zip(radii, alpha):
        rings_.append([m.vertex((r * math.cos(2 * math.pi * s / segments), 0.0, r * math.sin(2 * math.pi * s / segments)),
                                (0, 1, 0), (a, a, a, 1)) for s in range(segments)])
    for k in range(len(rings_) - 1):
        for s in range(segments):
            t = (s + 1) % segments
            m.quad(rings_[k][s], rings_[k][t], rings_[k + 1][t], rings_[k + 1][s])
    return m


# Where props may stand, as (x0, x1, z0, z1), laid out round a one-cell board
# at the origin (the near-left cell's centre; the pits reach 7.45 out). The
# location scenes anchor "right" to the board's right edge and "far" to its
# far edge (BoardEdgeAnchor), so on every board the props keep 1 unit clear of
# the pits. "left" also holds the near side; "far" stays left of x = 17, where
# the narrowest board's right pits end.
REGIONS = {"left": (-22, -8.5, -12, 52), "right": (8.5, 22, -12, 52), "far": (-8, 17, 8.5, 24)}


def scatter(rnd, region, count, place):
    x0, x1, z0, z1 = REGIONS[region]
    for _ in range(count):
        place(rnd.uniform(x0, x1), rnd.uniform(z0, z1))


def meadow_props(region):
    """Grass tufts, flowers and bushes beside the board (one mesh, its own colours)."""
    rnd = random.Random(21 + len(region))
    m = Mesh()
    greens = [(0.36, 0.62, 0.3, 1), (0.42, 0.7, 0.33, 1), (0.3, 0.55, 0.27, 1)]
    petals = [(1.0, 0.95, 0.95, 1), (1.0, 0.82, 0.3, 1), (0.98, 0.55, 0.65, 1), (0.75, 0.6, 1.0, 1)]

    def tuft(x, z, scale):
        colour = rnd.choice(greens)
        for k in range(4):
            ang = rnd.uniform(0, 360)
            lean = rnd.uniform(-0.3, 0.3) * scale
            height = scale * rnd.uniform(0.8, 1.4)
            w = scale * 0.2
            blade = Mesh()
            dark = tuple(c * 0.65 for c in colour[:3]) + (1,)
            for side in (-1, 1):  # seen from both sides
                a = blade.vertex((-w, 0, 0), (0, 0, side), dark)
                b = blade.vertex((lean, height, 0), (0, 0, side), colour)
                c = blade.vertex((w, 0, 0), (0, 0, side), dark)
                blade.tri(a, b, c)
            m.add(translate(blade, (x, 0, z), ang))

    def flower(x, z):
        colour = rnd.choice(petals)
        stem_h = rnd.uniform(0.8, 1.3)
        stem = Mesh()
        for side in (-1, 1):
            stem.quad(stem.vertex((-0.06, 0, 0), (0, 0, side), greens[2]), stem.vertex((-0.06, stem_h, 0), (0, 0, side), greens[2]),
                      stem.vertex((0.06, stem_h, 0), (0, 0, side), greens[2]), stem.vertex((0.06, 0, 0), (0, 0, side), greens[2]))
        m.add(translate(stem, (x, 0, z), rnd.uniform(0, 180)))
        head = Mesh()
        centre = head.vertex((0, 0.04, 0), (0, 1, 0), (1, 0.85, 0.25, 1))
        outer = [head.vertex((0.5 * math.cos(2 * math.pi * s / 6), 0.0, 0.5 * math.sin(2 * math.pi * s / 6)),
                             (0, 1, 0), colour) for s in range(6)]
        for s in range(6):
            head.tri(centre, outer[(s + 1) % 6], outer[s])
        m.add(translate(head, (x, stem_h, z), rnd.uniform(0, 60)))

    def bush(x, z):
        colour = rnd.choice(greens)
        r = rnd.uniform(0.9, 1.6)
        b = sphere(r, 9, 6)
        b.p = [(p[0], max(p[1], -0.1 * r) * 0.75, p[2]) for p in b.p]
        b.c = [tuple(c * (0.62 + 0.38 * smooth((p[1] + 0.1 * r) / (0.85 * r))) for c in colour[:3]) + (1,) for p in b.p]
        m.add(translate(b, (x, 0.0, z), rnd.uniform(0, 90)))

    def place(x, z):
        pick = rnd.random()
        if pick < 0.5:
            tuft(x, z, rnd.uniform(1.0, 1.7))
        elif pick < 0.85:
            for _ in range(rnd.randint(1, 3)):
                flower(x + rnd.uniform(-0.8, 0.8), z + rnd.uniform(-0.8, 0.8))
        else:
            bush(x, z)

    scatter(rnd, region, 12 if region == "far" else 21, place)
    return m


def crate(m, rnd, x, y, z, s, ang):
    wood = [(0.72, 0.52, 0.32, 1), (0.64, 0.45, 0.27, 1), (0.78, 0.6, 0.38, 1)]
    colour = rnd.choice(wood)
    box = rounded_box((s, s, s), s * 0.08, lambda p, n: 0.72 + 0.28 * smooth((p[1] + s / 2) / s), inner_steps=1,
                      round_edge=False)
    box.c = [tuple(c[0] * colour[k] for k in range(3)) + (1,) for c in box.c]
    m.add(translate(box, (x, y + s / 2, z), ang))


def boat():
    """A small boat: a hull tapering to its bow, a deck, a cabin and a mast."""
    hull = Mesh()
    red, white, deck = (0.85, 0.3, 0.28, 1), (0.95, 0.95, 0.92, 1), (0.7, 0.55, 0.38, 1)
    low_red = tuple(x * 0.7 for x in red[:3]) + (1,)
    length, beam, height = 9.0, 3.2, 1.4
    sections = 9
    top, bottom = [], []
    for k in range(sections + 1):
        t = k / sections
        z = (t - 0.5) * length
        w = beam / 2 * (1 - t ** 3 * 0.95)
        top.append(((-w, height, z), (w, height, z)))
        bottom.append(((-w * 0.55, 0.0, z), (w * 0.55, 0.0, z)))
    for k in range(sections):
        for side in (0, 1):
            n = norm((-1 if side == 0 else 1, -0.35, 0))
            hull.quad(hull.vertex(top[k][side], n, red), hull.vertex(top[k + 1][side], n, red),
                      hull.vertex(bottom[k + 1][side], n, low_red), hull.vertex(bottom[k][side], n, low_red))
        a, b = top[k]
        c, d = top[k + 1]
        hull.quad(*[hull.vertex(p, (0, 1, 0), deck) for p in (a, c, d, b)])
    hull.quad(*[hull.vertex(p, (0, 0, -1), red) for p in (top[0][0], top[0][1], bottom[0][1], bottom[0][0])])
    cabin = rounded_box((2.0, 1.3, 2.4), 0.15, lambda p, n: 0.8 + 0.2 * smooth((p[1] + 0.65) / 1.3), inner_steps=1,
                        round_edge=False)
    cabin.c = [tuple(c[0] * white[k] for k in range(3)) + (1,) for c in cabin.c]
    hull.add(translate(cabin, (0, height + 0.65, -1.2)))
    hull.add(translate(cylinder(0.09, 3.2, 6, white, base=height), (0, 0, 1.0)))
    return hull


def harbour_props(region):
    """Crates stacked on the quay, and on its left a boat moored in the water
    (one mesh, its own colours)."""
    rnd = random.Random(5 + len(region))
    m = Mesh()
    quay = -0.15  # the quay's top
    if region == "left":
        for x, z, ang in ((-10.5, 6, 10), (-12.2, 8.2, 35), (-11, 8.4, 0), (-10.8, 25, 20), (-11.5, 40, 50)):
            crate(m, rnd, x, quay, z, rnd.uniform(1.4, 1.9), ang)
        crate(m, rnd, -11.2, quay + 1.7, 7.0, 1.3, 20)
        m.add(translate(boat(), (-17.6, -0.6, 36), 12))
    elif region == "right":
        for x, z, ang in ((11, 3, 15), (12.6, 4.8, 40), (10.5, 21, 5), (11.2, 36, 25)):
            crate(m, rnd, x, quay, z, rnd.uniform(1.4, 1.9), ang)
        crate(m, rnd, 11.8, quay + 1.6, 4.0, 1.2, 30)
    else:
        for x, z, ang in ((-2, 11, 10), (0.2, 12.4, 30), (12, 10.5, 0)):
            crate(m, rnd, x, quay, z, rnd.uniform(1.3, 1.8), ang)
    return m


def cone(radius, height, segments, colour, base=0.0, foot_shade=0.75):
    """A smooth open cone standing on y = base, darker at its foot."""
    m = Mesh()
    slope = radius / height
    low = tuple(c * foot_shade for c in colour[:3]) + (1,)
    ring_ = [m.vertex((radius * math.cos(2 * math.pi * k / segments), base, radius * math.sin(2 * math.pi * k / segments)),
                      norm((math.cos(2 * math.pi * k / segments), slope, math.sin(2 * math.pi * k / segments))), low)
             for k in range(segments)]
    tip = m.vertex((0.0, base + height, 0.0), (0, 1, 0), colour)
    for k in range(segments):
        m.tri(ring_[k], tip, ring_[(k + 1) % segments])
    return m


def glacier_props(region):
    """Snowy pines and ice crystals on the snowfield (one mesh, its own
    colours), kept clear of every board as the meadow's props are."""
    rnd = random.Random(9 + len(region))
    m = Mesh()
    snow = -0.15
    pine, trunk, frost = (0.2, 0.42, 0.38, 1), (0.42, 0.3, 0.22, 1), (0.93, 0.97, 1.0, 1)
    ice = [(0.62, 0.85, 0.98, 1), (0.75, 0.92, 1.0, 1)]

    def tree(x, z, scale):
        t = Mesh()
        t.add(cone(0.22 * scale, 1.0 * scale, 5, trunk))
        for k, (r, h, y) in enumerate(((1.3, 1.6, 0.6), (1.0, 1.4, 1.5), (0.7, 1.2, 2.3))):
            t.add(cone(r * scale, h * scale, 8, pine, base=y * scale))
            t.add(cone(r * scale * 0.55, h * scale * 0.42, 8, frost, base=(y + h * 0.58) * scale, foot_shade=0.9))
        m.add(translate(t, (x, snow, z), rnd.uniform(0, 360)))

    def crystal(x, z):
        c = Mesh()
        for _ in range(3):
            h = rnd.uniform(0.8, 1.8)
            spike = cone(rnd.uniform(0.18, 0.3), h, 5, rnd.choice(ice), foot_shade=0.8)
            tilt = rnd.uniform(-0.35, 0.35)
            spike.p = [(p[0] + p[1] * tilt, p[1], p[2]) for p in spike.p]
            c.add(translate(spike, (rnd.uniform(-0.3, 0.3), 0, rnd.uniform(-0.3, 0.3)), rnd.uniform(0, 360)))
        m.add(translate(c, (x, snow, z)))

    if region == "left":
        trees = ((-12, 1), (-14.5, 9), (-11.5, 14), (-13, 27), (-15.5, 38), (-12, 44))
        crystals = ((-10.5, 6), (-11, 20), (-10.2, 35))
    elif region == "right":
        trees = ((11, 8), (13.5, 16), (11.5, 31), (14, 42))
        crystals = ((10, 13), (9.8, 25))
    else:
        trees = ((-3, 12), (6, 14.5), (14, 11.5))
        crystals = ((2, 10), (10, 9.5))
    for x, z in trees:
        tree(x + rnd.uniform(-1, 1), z + rnd.uniform(-1, 1), rnd.uniform(0.8, 1.2))
    for x, z in crystals:
        crystal(x, z)
    return m


def glints(spots, y, seed):
    """Small bright diamonds lying flat (for an additive material: the
    colour is the light they add), drifting and twinkling while the ball rolls."""
    rnd = random.Random(seed)
    m = Mesh()
    for x0, x1, z0, z1, count in spots:
        for _ in range(count):
            x, z = rnd.uniform(x0, x1), rnd.uniform(z0, z1)
            length, width = rnd.uniform(0.5, 1.3), rnd.uniform(0.08, 0.16)
            a = rnd.uniform(0.35, 0.8)
            d = Mesh()
            ids = [d.vertex(p, (0, 1, 0), (a, a, a, 1)) for p in ((-length, 0, 0), (0, 0, width), (length, 0, 0), (0, 0, -width))]
            d.quad(ids[0], ids[1], ids[2], ids[3])
            m.add(translate(d, (x, y, z), rnd.uniform(-15, 15)))
    return m


def butterflies():
    """Four butterflies over the grass beside the board, wings raised."""
    rnd = random.Random(3)
    m = Mesh()
    colours = [(1.0, 0.62, 0.2, 1), (1.0, 1.0, 0.96, 1), (0.55, 0.7, 1.0, 1), (1.0, 0.85, 0.3, 1)]
    for (x, z), colour in zip(((-10.5, 4), (-12, 17), (-9.6, 30), (-13, 42)), colours):
        b = Mesh()
        for side in (-1, 1):
            for face in (-1, 1):  # both sides of each wing
                n = norm((side * -0.4 * face, face, 0))
                tip_up = (side * 0.55, 0.3, 0.25)
                tip_low = (side * 0.45, 0.2, -0.3)
                ids = [b.vertex(p, n, colour) for p in ((0, 0, 0.2), tip_up, tip_low, (0, 0, -0.2))]
                b.quad(*ids)
        body = (0.25, 0.2, 0.18, 1)
        ids = [b.vertex(p, (0, 1, 0), body) for p in ((-0.04, 0.01, 0.22), (0.04, 0.01, 0.22), (0.04, 0.01, -0.22), (-0.04, 0.01, -0.22))]
        b.quad(*ids)
        m.add(translate(b, (x, rnd.uniform(1.4, 2.4), z), rnd.uniform(0, 360)))
    return m


def main():
    os.makedirs(OUT, exist_ok=True)
    ground = (4.9, 0.2, 4.9)
    # A chamfer round each top and upright edge, its normals turning from the
    # top to the side: it shades as a rounded edge at few triangles (llvmpipe
    # and phones pay for every triangle of every cell, every frame).
    chamfer_box(ground, 0.09, tile_shade(ground)).write("ground_cell")
    tile = (4.8, 0.05, 4.8)
    chamfer_box(tile, 0.02, tile_shade(tile)).write("block_tile")
    body = (2, 1, 2)
    chamfer_box(body, 0.16, lambda p, n: round(0.78 + 0.22 * smooth((p[1] + 0.5) / 1.0), 3)).write("reflector_body")
    sphere(0.5, 16, 10).write("ball", uvs=True)
    snap_marker().write("snap_marker")
    hole_pit(1.5, 20).write("hole_pit")
    gutter_trench(4.9, 0.035, 0.07).write("gutter_trench")
    gate_post().write("gates_post")
    gate_arch().write("gates_arch")
    goal_pad().write("goal_pad")
    glints([(-34, -15.5, -12, 62, 30), (-20, 42, 60, 80, 18)], -0.22, 31).write("harbour_glints", digits=2)
    glints([(-17, -9, -10, 52, 22), (-6, 16, 9, 22, 8)], -0.12, 37).write("glacier_glints", digits=2)
    butterflies().write("meadow_butterflies", digits=2)
    for region in REGIONS:
        meadow_props(region).write("meadow_props_" + region, digits=2)
        harbour_props(region).write("harbour_props_" + region, digits=2)
        glacier_props(region).write("glacier_props_" + region, digits=2)


if __name__ == "__main__":
    main()
