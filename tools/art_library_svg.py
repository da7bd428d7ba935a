"""A small SVG toolkit for the app's own artwork (see art_library.py).

Every drawing is written as a whole SVG document whose viewBox is the box the drawing stands in,
so the asset library knows its bounds exactly (they are the viewBox) and the manifest can place it
by numbers chosen here. Only what Qt's SVG Tiny renderer draws is used: paths, rects, circles,
ellipses, solid fills and strokes and opacity. Lettering is written as the outlines of the glyphs
of Andika (fonts-sil-andika, read with python3-fonttools; python3-shapely grows them into outlines),
so no drawing depends on the fonts of the machine that shows it.
"""

import math
import os
import random

from fontTools.pens.basePen import BasePen
from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from shapely.geometry import JOIN_STYLE, LineString
from shapely.ops import polygonize, unary_union

# The palette of the whole app.
COLLAGE = "#FF5865"
SPLATTER = "#9DD4A5"
POSTER = "#F97F53"
BLOOM = "#BCBD72"
FREE = "#8FA8E8"
STAGE = "#534741"
BAR = "#3E3733"
PURPLE = "#8848C5"
OUT = "#534741"  # the soft dark brown of every outline
CREAM = "#FFF6E9"
PAPER = "#FFFDF8"
WHITE = "#FFFFFF"
SUN = "#FFD45C"
SKY = "#5BB8E8"
GREEN = "#6CC070"
INK = "#4A3F39"  # text on light panels
SOFT = "#7A6B62"  # secondary text

# Darker shades, for the lip under buttons and the shadow side of shapes.
SHADE = {
    COLLAGE: "#D9404E",
    SPLATTER: "#6FB47A",
    POSTER: "#D9623A",
    BLOOM: "#9A9B52",
    FREE: "#6A82C8",
    GREEN: "#4E9F53",
    SKY: "#3A93C4",
    SUN: "#E8AF2E",
    PURPLE: "#6A34A0",
    CREAM: "#EADCC8",
}


def fmt(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _paint(fill=None, stroke=None, sw=None, opacity=None, rule=None, cap="round", join="round"):
    a = [f'fill="{fill}"' if fill else 'fill="none"']
    if rule:
        a.append(f'fill-rule="{rule}"')
    if stroke:
        a.append(f'stroke="{stroke}" stroke-width="{fmt(sw or 1)}" stroke-linecap="{cap}" stroke-linejoin="{join}"')
    if opacity is not None:
        a.append(f'opacity="{fmt(opacity)}"')
    return " ".join(a)


def path(d, **paint):
    return f'<path d="{d}" {_paint(**paint)}/>'


def rect(x, y, w, h, r=0, **paint):
    rr = f' rx="{fmt(r)}" ry="{fmt(r)}"' if r else ""
    return f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{rr} {_paint(**paint)}/>'


def circle(cx, cy, r, **paint):
    return f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" {_paint(**paint)}/>'


ANDIKA = {"bold": "/usr/share/fonts/truetype/andika/Andika-Bold.ttf",
          "normal": "/usr/share/fonts/truetype/andika/Andika-Regular.ttf"}
_fonts = {}


def _font(weight):
    if weight not in _fonts:
        _fonts[weight] = TTFont(ANDIKA[weight])
    return _fonts[weight]


class _PolygonPen(BasePen):
    """Records a glyph's contours as polygons, its curves cut into short straight pieces."""

    STEPS = 12  # pieces a curve: at 170 px they stay within a small fraction of a pixel of it

    def __init__(self, glyphs):
        super().__init__(glyphs)
        self.contours = []

    def _moveTo(self, p):
        self.contours.append([p])

    def _lineTo(self, p):
        self.contours[-1].append(p)

    def _qCurveToOne(self, c, p):
        (x0, y0), (cx, cy), (x1, y1) = self._getCurrentPoint(), c, p
        for i in range(1, self.STEPS + 1):
            t = i / self.STEPS
            u = 1 - t
            self.contours[-1].append((u * u * x0 + 2 * u * t * cx + t * t * x1,
                                      u * u * y0 + 2 * u * t * cy + t * t * y1))

    def _curveToOne(self, c1, c2, p):
        (x0, y0), (ax, ay), (bx, by), (x1, y1) = self._getCurrentPoint(), c1, c2, p
        for i in range(1, self.STEPS + 1):
            t = i / self.STEPS
            u = 1 - t
            self.contours[-1].append((u ** 3 * x0 + 3 * u * u * t * ax + 3 * u * t * t * bx + t ** 3 * x1,
                                      u ** 3 * y0 + 3 * u * u * t * ay + 3 * u * t * t * by + t ** 3 * y1))


def _rings_d(polygon):
    d = []
    for ring in [polygon.exterior, *polygon.interiors]:
        pts = list(ring.coords)[:-1]
        d.append("M" + "L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts) + "Z")
    return "".join(d)


def text_shape(x, y, s, size, fill, weight="bold", anchor="middle", rotate=0, grow=0):
    """The text s as the outlines of Andika's glyphs, its baseline at y, anchored at x as SVG's
    text-anchor does, the letters set by their advances (no kerning); grown by `grow` it is the
    letters with a round outline 2 * grow wide, in one colour.

    A renderer lays a text element out and strokes its outline again on every draw; a path it only
    fills, so the outline is made here, once: the glyphs grown by half its width."""
    font = _font(weight)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    k = size / font["head"].unitsPerEm
    names = [cmap[ord(ch)] for ch in s]
    width = sum(glyphs[n].width for n in names) * k
    pen_x = x - {"start": 0, "middle": width / 2, "end": width}[anchor]
    t = f' transform="rotate({fmt(rotate)} {fmt(x)} {fmt(y)})"' if rotate else ""
    pen = _PolygonPen(glyphs) if grow else SVGPathPen(glyphs, ntos=fmt)
    for n in names:
        glyphs[n].draw(TransformPen(pen, (k, 0, 0, -k, pen_x, y)))
        pen_x += glyphs[n].width * k
    if grow:
        # The grown letters are one shape whose rings never cross, so even-odd fills it whole.
        return f'<path d="{_grown(pen.contours, grow)}" fill="{fill}" fill-rule="evenodd"{t}/>'
    return f'<path d="{pen.getCommands()}" fill="{fill}"{t}/>'


def _winding(contours, x, y):
    """How many times the contours turn around the point (x, y)."""
    turns = 0
    for c in contours:
        for (x0, y0), (x1, y1) in zip(c, c[1:] + c[:1]):
            side = (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0)
            if y0 <= y < y1 and side > 0:
                turns += 1
            elif y1 <= y < y0 and side < 0:
                turns -= 1
    return turns


def _grown(contours, by):
    # A glyph is filled where its contours wind around a point (a contour may cross itself, as the
    # counter of an "e" does): cut the plane into faces by the contours and keep the wound ones.
    faces = polygonize(unary_union([LineString(c + c[:1]) for c in contours]))
    solid = unary_union([f for f in faces if _winding(contours, *f.representative_point().coords[0])])
    # Only the points that keep the outline within a fiftieth of a unit of itself stay: the rest
    # would only lengthen the file that the app reads at start-up.
    grown = solid.buffer(by, join_style=JOIN_STYLE.round).simplify(0.02)
    return "".join(_rings_d(p) for p in getattr(grown, "geoms", [grown]))


def P(*pts, close=True):
    """A polygon path through points."""
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def rounded_poly(pts, r):
    """A closed polygon whose corners are rounded with radius r (quadratic corners)."""
    n = len(pts)
    out = []
    for i in range(n):
        x0, y0 = pts[i - 1]
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        d1 = math.hypot(x1 - x0, y1 - y0)
        d2 = math.hypot(x2 - x1, y2 - y1)
        k1 = min(r, d1 / 2) / d1
        k2 = min(r, d2 / 2) / d2
        a = (x1 + (x0 - x1) * k1, y1 + (y0 - y1) * k1)
        b = (x1 + (x2 - x1) * k2, y1 + (y2 - y1) * k2)
        out.append((a, (x1, y1), b))
    d = f"M{fmt(out[0][0][0])} {fmt(out[0][0][1])}"
    for i, (a, c, b) in enumerate(out):
        if i:
            d += f" L{fmt(a[0])} {fmt(a[1])}"
        d += f" Q{fmt(c[0])} {fmt(c[1])} {fmt(b[0])} {fmt(b[1])}"
    return d + " Z"


def rrect_d(x, y, w, h, r):
    """A rounded rectangle as path data (for holes cut with evenodd)."""
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)} {fmt(y)} H{fmt(x + w - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + w)} {fmt(y + r)} "
            f"V{fmt(y + h - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + w - r)} {fmt(y + h)} H{fmt(x + r)} "
            f"A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x)} {fmt(y + h - r)} V{fmt(y + r)} A{fmt(r)} {fmt(r)} 0 0 1 "
            f"{fmt(x + r)} {fmt(y)} Z")


def circle_d(cx, cy, r):
    return (f"M{fmt(cx - r)} {fmt(cy)} A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx + r)} {fmt(cy)} "
            f"A{fmt(r)} {fmt(r)} 0 1 0 {fmt(cx - r)} {fmt(cy)} Z")


def ellipse_d(cx, cy, rx, ry):
    return (f"M{fmt(cx - rx)} {fmt(cy)} A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx + rx)} {fmt(cy)} "
            f"A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx - rx)} {fmt(cy)} Z")


def blob_d(cx, cy, r, lobes=7, depth=0.18, phase=0.0, squash=1.0, seed=1):
    """A soft paint splat: a circle with uneven rounded bulges, drawn with quadratic curves."""
    rnd = random.Random(seed)
    pts = []
    steps = lobes * 2
    for i in range(steps):
        a = phase + (i + rnd.uniform(-0.25, 0.25)) * math.pi * 2 / steps
        if i % 2 == 0:
            rr = r * (1 + depth * rnd.uniform(0.4, 1.4))
        else:
            rr = r * (1 - depth * rnd.uniform(0.2, 0.6))
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr * squash))
    d = ""
    for i in range(steps):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % steps]
        mx, my = (x1 + x2) / 2, (y1 + y2) / 2
        if i == 0:
            x0, y0 = pts[-1]
            d = f"M{fmt((x0 + x1) / 2)} {fmt((y0 + y1) / 2)}"
        d += f" Q{fmt(x1)} {fmt(y1)} {fmt(mx)} {fmt(my)}"
    return d + " Z"


def star_d(cx, cy, r_out, r_in, points=5, phase=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        a = phase + i * math.pi / points
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return rounded_poly(pts, r_in * 0.25)


def petals_d(cx, cy, n, length, width, inner=0.0, phase=0.0):
    """n rounded petals around a centre, one closed path each."""
    d = []
    for i in range(n):
        a = phase + i * math.pi * 2 / n
        ca, sa = math.cos(a), math.sin(a)

        def pt(u, v):
            return cx + ca * u - sa * v, cy + sa * u + ca * v

        x0, y0 = pt(inner, 0)
        x1, y1 = pt(inner + length * 0.5, width)
        x2, y2 = pt(inner + length, 0)
        x3, y3 = pt(inner + length * 0.5, -width)
        tx1, ty1 = pt(inner + length * 1.08, width * 0.55)
        tx2, ty2 = pt(inner + length * 1.08, -width * 0.55)
        d.append(f"M{fmt(x0)} {fmt(y0)} Q{fmt(x1)} {fmt(y1)} {fmt(tx1)} {fmt(ty1)} "
                 f"Q{fmt(x2)} {fmt(y2)} {fmt(tx2)} {fmt(ty2)} Q{fmt(x3)} {fmt(y3)} {fmt(x0)} {fmt(y0)} Z")
    return " ".join(d)


# ---- documents ------------------------------------------------------------------------------------

class Box:
    """Where a drawing stands: its viewBox, in the units of the clip that shows it."""

    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def viewbox(self):
        return f"{fmt(self.x)} {fmt(self.y)} {fmt(self.w)} {fmt(self.h)}"


def document(box, children, what):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f"<!-- Smudge artwork: {what}. Drawn by the Smudge team; generated by tools/art_library.py. -->\n"
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{fmt(box.w)}" height="{fmt(box.h)}" viewBox="{box.viewbox()}">\n'
            + "\n".join(children) + "\n</svg>\n")


class Writer:
    """Writes drawings below assets/ and answers the manifest child that shows each one."""

    def __init__(self, assets_dir):
        self.assets = assets_dir
        self.written = []

    def svg(self, rel, box, children, what, **child):
        full = os.path.join(self.assets, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(document(box, children, what))
        self.written.append(rel)
        return dict({"svg": rel}, **child)


def txt(box, value="", size=24, color=INK, bold=False, align="center", kind="dynamic", name=None,
        multiline=False, wrap=False, max_chars=0, leading=None, **child):
    """A text field child of the manifest."""
    t = {"type": kind, "size": size, "color": color, "align": align, "box": [fmt_num(v) for v in box]}
    if bold:
        t["bold"] = True
    if multiline:
        t["multiline"] = True
    if wrap:
        t["wordWrap"] = True
    if max_chars:
        t["maxChars"] = max_chars
    if leading is not None:
        t["leading"] = leading
    if value:
        t["value"] = value
    c = {"text": t}
    if name:
        c["name"] = name
    c.update(child)
    return c


def fmt_num(v):
    return int(v) if float(v).is_integer() else round(v, 2)
