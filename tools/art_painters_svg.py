"""Small SVG toolkit for the painters' artwork (see art_painters.py).

Every element knows its bounds (stroke included), so that the generator can put registration
points exactly. Only what Qt's SVG Tiny renderer draws is used: paths, circles, ellipses, rects,
groups, solid fills and strokes, opacity.
"""

import math

OUT = "#534741"  # the soft dark brown of every outline


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Bounds:
    def __init__(self):
        self.x0 = self.y0 = math.inf
        self.x1 = self.y1 = -math.inf

    def add(self, x, y, pad=0.0):
        self.x0 = min(self.x0, x - pad)
        self.y0 = min(self.y0, y - pad)
        self.x1 = max(self.x1, x + pad)
        self.y1 = max(self.y1, y + pad)

    def merge(self, other):
        if other.empty():
            return
        self.add(other.x0, other.y0)
        self.add(other.x1, other.y1)

    def empty(self):
        return self.x0 > self.x1

    @property
    def w(self):
        return self.x1 - self.x0

    @property
    def h(self):
        return self.y1 - self.y0

    @property
    def cx(self):
        return (self.x0 + self.x1) / 2

    @property
    def cy(self):
        return (self.y0 + self.y1) / 2


class E:
    """An SVG element as text plus its bounds."""

    def __init__(self, svg, bounds):
        self.svg = svg
        self.bounds = bounds


def _style(fill=None, stroke=None, sw=None, opacity=None, fill_opacity=None, cap="round", join="round"):
    a = []
    a.append(f'fill="{fill}"' if fill else 'fill="none"')
    if fill_opacity is not None:
        a.append(f'fill-opacity="{fmt(fill_opacity)}"')
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{fmt(sw if sw is not None else 1)}"')
        a.append(f'stroke-linecap="{cap}" stroke-linejoin="{join}"')
    if opacity is not None:
        a.append(f'opacity="{fmt(opacity)}"')
    return " ".join(a)


def _pad(stroke, sw):
    return (sw if sw is not None else 1) / 2 if stroke else 0.0


class Path:
    """Path builder; `d` is the path data, points are sampled for the bounds."""

    def __init__(self):
        self.parts = []
        self.samples = []
        self.cur = (0.0, 0.0)
        self.start = (0.0, 0.0)

    def M(self, x, y):
        self.parts.append(f"M{fmt(x)} {fmt(y)}")
        self.cur = self.start = (x, y)
        self.samples.append((x, y))
        return self

    def L(self, x, y):
        self.parts.append(f"L{fmt(x)} {fmt(y)}")
        self.cur = (x, y)
        self.samples.append((x, y))
        return self

    def Q(self, x1, y1, x, y):
        self.parts.append(f"Q{fmt(x1)} {fmt(y1)} {fmt(x)} {fmt(y)}")
        x0, y0 = self.cur
        for i in range(1, 17):
            t = i / 16
            self.samples.append(((1 - t) ** 2 * x0 + 2 * (1 - t) * t * x1 + t * t * x,
                                 (1 - t) ** 2 * y0 + 2 * (1 - t) * t * y1 + t * t * y))
        self.cur = (x, y)
        return self

    def C(self, x1, y1, x2, y2, x, y):
        self.parts.append(f"C{fmt(x1)} {fmt(y1)} {fmt(x2)} {fmt(y2)} {fmt(x)} {fmt(y)}")
        x0, y0 = self.cur
        for i in range(1, 21):
            t = i / 20
            u = 1 - t
            self.samples.append((u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x,
                                 u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y))
        self.cur = (x, y)
        return self

    def Z(self):
        self.parts.append("Z")
        self.cur = self.start
        return self

    def d(self):
        return " ".join(self.parts)


def path(p, ident=None, **st):
    b = Bounds()
    pad = _pad(st.get("stroke"), st.get("sw"))
    for x, y in p.samples:
        b.add(x, y, pad)
    i = f' id="{ident}"' if ident else ""
    return E(f'<path{i} d="{p.d()}" {_style(**st)}/>', b)


def circle(cx, cy, r, ident=None, **st):
    b = Bounds()
    pad = _pad(st.get("stroke"), st.get("sw"))
    b.add(cx - r, cy - r, pad)
    b.add(cx + r, cy + r, pad)
    i = f' id="{ident}"' if ident else ""
    return E(f'<circle{i} cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {_style(**st)}/>', b)


def ellipse(cx, cy, rx, ry, angle=0.0, ident=None, **st):
    if angle:
        return path(ellipse_path(cx, cy, rx, ry, angle), ident, **st)
    b = Bounds()
    pad = _pad(st.get("stroke"), st.get("sw"))
    b.add(cx - rx, cy - ry, pad)
    b.add(cx + rx, cy + ry, pad)
    i = f' id="{ident}"' if ident else ""
    return E(f'<ellipse{i} cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" {_style(**st)}/>', b)


def rect(x, y, w, h, r=0.0, ident=None, **st):
    b = Bounds()
    pad = _pad(st.get("stroke"), st.get("sw"))
    b.add(x, y, pad)
    b.add(x + w, y + h, pad)
    i = f' id="{ident}"' if ident else ""
    rr = f' rx="{fmt(r)}" ry="{fmt(r)}"' if r else ""
    return E(f'<rect{i} x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rr} {_style(**st)}/>', b)


def group(items, ident=None, opacity=None, comment=None):
    items = [i for i in flatten(items) if i is not None]
    b = Bounds()
    for it in items:
        b.merge(it.bounds)
    i = f' id="{ident}"' if ident else ""
    o = f' opacity="{fmt(opacity)}"' if opacity is not None else ""
    c = f"<!-- {comment} -->\n" if comment else ""
    inner = "\n".join("  " + line for it in items for line in it.svg.split("\n"))
    return E(f"{c}<g{i}{o}>\n{inner}\n</g>", b)


def flatten(items):
    for it in items:
        if isinstance(it, (list, tuple)):
            yield from flatten(it)
        else:
            yield it


def linear_gradient(ident, x1, y1, x2, y2, stops):
    """A gradient in user space, to be put in the document's defs; stops are (offset, colour)."""
    st = "".join(f'<stop offset="{fmt(o)}" stop-color="{c}"/>' for o, c in stops)
    return E(f'<linearGradient id="{ident}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" y1="{fmt(y1)}" '
             f'x2="{fmt(x2)}" y2="{fmt(y2)}">{st}</linearGradient>', Bounds())


def document(items, title, view=None, margin=2.0, defs=()):
    """An SVG document; the view box is the bounds of its content unless given."""
    items = list(flatten(items))
    b = Bounds()
    for it in items:
        b.merge(it.bounds)
    if view is None:
        view = (math.floor(b.x0 - margin), math.floor(b.y0 - margin),
                math.ceil(b.w + 2 * margin) + 1, math.ceil(b.h + 2 * margin) + 1)
    x, y, w, h = view
    body = "\n".join(it.svg for it in items)
    if defs:
        body = "<defs>\n" + "\n".join(d.svg for d in defs) + "\n</defs>\n" + body
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f"<!-- Smudge artwork: {title}. Drawn by the Smudge team; generated by tools/art_painters.py. -->\n"
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{fmt(w)}" height="{fmt(h)}" viewBox="{fmt(x)} {fmt(y)} {fmt(w)} {fmt(h)}">\n'
        f"{body}\n</svg>\n"
    )


# ---- geometry helpers -------------------------------------------------------------------------

def rot(pt, angle_deg, cx=0.0, cy=0.0):
    a = math.radians(angle_deg)
    x, y = pt[0] - cx, pt[1] - cy
    return (cx + x * math.cos(a) - y * math.sin(a), cy + x * math.sin(a) + y * math.cos(a))


def xf(points, dx=0.0, dy=0.0, angle=0.0, sx=1.0, sy=None, cx=0.0, cy=0.0):
    """Scale about (cx, cy), rotate about it, then move by (dx, dy)."""
    sy = sx if sy is None else sy
    out = []
    for x, y in points:
        p = (cx + (x - cx) * sx, cy + (y - cy) * sy)
        p = rot(p, angle, cx, cy)
        out.append((p[0] + dx, p[1] + dy))
    return out


def ellipse_path(cx, cy, rx, ry, angle=0.0):
    k = 0.5523
    pts = [(rx, 0), (rx, k * ry), (k * rx, ry), (0, ry), (-k * rx, ry), (-rx, k * ry), (-rx, 0),
           (-rx, -k * ry), (-k * rx, -ry), (0, -ry), (k * rx, -ry), (rx, -k * ry)]
    pts = [rot(p, angle) for p in pts]
    pts = [(cx + x, cy + y) for x, y in pts]
    p = Path().M(*pts[0])
    for i in range(4):
        a, b, c = pts[3 * i + 1], pts[3 * i + 2], pts[(3 * i + 3) % 12]
        p.C(*a, *b, *c)
    return p.Z()


def polygon(points, closed=True):
    p = Path().M(*points[0])
    for pt in points[1:]:
        p.L(*pt)
    return p.Z() if closed else p


def smooth(points, closed=True, tension=1.0):
    """Catmull-Rom curve through the points, as cubic Beziers."""
    n = len(points)
    p = Path().M(*points[0])
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        t = tension / 6
        c1 = (p1[0] + (p2[0] - p0[0]) * t, p1[1] + (p2[1] - p0[1]) * t)
        c2 = (p2[0] - (p3[0] - p1[0]) * t, p2[1] - (p3[1] - p1[1]) * t)
        p.C(*c1, *c2, *p2)
    return p.Z() if closed else p


def ring(cx, cy, rx, ry, n, jitter=0.0, rng=None, start=-90.0, angle_jitter=0.0):
    pts = []
    for i in range(n):
        a = math.radians(start + 360 * i / n + (rng.uniform(-angle_jitter, angle_jitter) if rng else 0))
        f = 1 + (rng.uniform(-jitter, jitter) if rng else 0)
        pts.append((cx + rx * f * math.cos(a), cy + ry * f * math.sin(a)))
    return pts


def star_points(cx, cy, r_out, r_in, n=5, start=-90.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def zigzag_circle(cx, cy, r, teeth, depth):
    pts = []
    for i in range(2 * teeth):
        rr = r if i % 2 == 0 else r - depth
        a = math.radians(360 * i / (2 * teeth))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return polygon(pts)


def heart_path(cx, cy, s, angle=0.0):
    """A heart about 2s wide, centred near (cx, cy)."""
    raw = [(0, 0.95), (-0.35, 0.62), (-1.0, 0.2), (-1.0, -0.35), (-0.98, -0.85), (-0.3, -1.0), (0, -0.5),
           (0.3, -1.0), (0.98, -0.85), (1.0, -0.35), (1.0, 0.2), (0.35, 0.62), (0, 0.95)]
    pts = [rot((x * s, y * s), angle) for x, y in raw]
    pts = [(cx + x, cy + y) for x, y in pts]
    p = Path().M(*pts[0])
    p.C(*pts[1], *pts[2], *pts[3])
    p.C(*pts[4], *pts[5], *pts[6])
    p.C(*pts[7], *pts[8], *pts[9])
    p.C(*pts[10], *pts[11], *pts[12])
    return p.Z()
