"""The Bloom mode: the garden scene with its vase, and the three flowers (see art_painters.py).

The scene is 1400 x 658 units: its middle 863 units are what the 1024 x 768 design shows (the
canvas there is 863 x 658, and the scene is fitted to cover it); the sides are there for wider
screens. Flowers are drawn around the centre of their head; petals are white shapes that the
flower layer tints, their outlines and shines are separate drawings that keep their colours.
"""

import math

from art_painters_svg import (OUT, Path, circle, ellipse, group, linear_gradient, path, polygon, rect, rot,
                              smooth, xf)

WHITE = "#FFFFFF"
W, H = 1400, 658
CX = W / 2
TABLE_Y = 552      # the far edge of the table top
SW = 6.0


def cloud(cx, cy, s):
    pts = [(-1.0, 0.3), (-0.85, -0.15), (-0.45, -0.35), (-0.2, -0.7), (0.25, -0.65), (0.5, -0.3), (0.85, -0.3), (1.05, 0.1),
           (0.9, 0.4), (-0.8, 0.45)]
    return path(smooth([(cx + x * s, cy + y * s) for x, y in pts], tension=0.9), fill=WHITE, stroke="#A9D3E6", sw=4)


def sun(cx, cy, r):
    rays = []
    for i in range(12):
        a = 30 * i
        tip = rot((0, -r * 1.55), a)
        l, rr = rot((-r * 0.2, -r * 1.12), a), rot((r * 0.2, -r * 1.12), a)
        rays.append(path(polygon([(cx + l[0], cy + l[1]), (cx + tip[0], cy + tip[1]), (cx + rr[0], cy + rr[1])]),
                         fill="#FFC93C", stroke="#F2A93B", sw=4))
    face = [circle(cx, cy, r, fill="#FFD95E", stroke="#F2A93B", sw=5),
            ellipse(cx - r * 0.32, cy - r * 0.08, r * 0.08, r * 0.12, fill=OUT), ellipse(cx + r * 0.32, cy - r * 0.08, r * 0.08, r * 0.12, fill=OUT),
            path(Path().M(cx - r * 0.3, cy + r * 0.25).Q(cx, cy + r * 0.52, cx + r * 0.3, cy + r * 0.25), stroke=OUT, sw=5),
            ellipse(cx - r * 0.55, cy + r * 0.22, r * 0.14, r * 0.09, fill="#FF9E6E", opacity=0.6),
            ellipse(cx + r * 0.55, cy + r * 0.22, r * 0.14, r * 0.09, fill="#FF9E6E", opacity=0.6)]
    return group(rays + face, "sun")


def hill(points, fill, stroke):
    def ridge(p):
        for i in range(1, len(points)):
            (x0, y0), (x1, y1) = points[i - 1], points[i]
            p.Q((x0 + x1) / 2, min(y0, y1) - 26, x1, y1)
        return p
    area = ridge(Path().M(0, H).L(*points[0])).L(W, H).Z()
    line = ridge(Path().M(*points[0]))
    return group([path(area, fill=fill), path(line, stroke=stroke, sw=4)])


def fence():
    pickets = []
    top = 438
    for i in range(0, 29):
        x = i * 48 + 8
        pickets.append(path(Path().M(x, TABLE_Y).L(x, top + 14).Q(x, top, x + 15, top - 8).Q(x + 30, top, x + 30, top + 14).L(x + 30, TABLE_Y).Z(),
                            fill="#FFF9EE", stroke="#B9A892", sw=4))
    rails = [rect(2, 470, W - 4, 14, 4, fill="#F4EADB", stroke="#B9A892", sw=4), rect(2, 516, W - 4, 14, 4, fill="#F4EADB", stroke="#B9A892", sw=4)]
    return group(rails[:1] + pickets + rails[1:], "fence")


def scene():
    sky = linear_gradient("bloom_sky", 0, 0, 0, H, [(0, "#A9DDF3"), (0.75, "#E4F5FB"), (1, "#F2FAF3")])
    els = [rect(0, 0, W, H, fill="url(#bloom_sky)", ident="sky"), sun(1040, 96, 46),
           group([cloud(260, 150, 70), cloud(520, 86, 56), cloud(840, 170, 48), cloud(1230, 110, 66)], "clouds"),
           group([hill([(0, 420), (300, 392), (640, 430), (980, 384), (1400, 420)], "#CDE7A9", "#A9CC7F"),
                  hill([(0, 470), (420, 446), (800, 472), (1160, 440), (1400, 462)], "#B2D87F", "#8DBA5C")], "hills"),
           fence(),
           rect(0, TABLE_Y - 22, W, 40, fill="#9ECF6A", ident="grass")]
    return els, [sky]


def table():
    """The table with a checked cloth, seen a little from above; it runs across the whole scene."""
    edge = 600
    top = path(polygon([(0, TABLE_Y), (W, TABLE_Y), (W, edge), (0, edge)]), fill="#FFF4DA")
    top_checks = []
    for x in range(-4, W, 52):
        x0, x1 = max(0.0, x), min(float(W), x + 26.0)
        if x1 <= x0:
            continue
        lean = lambda v: min(float(W), max(0.0, v + (v - CX) * 0.06))  # noqa: E731
        top_checks.append(path(polygon([(x0, TABLE_Y), (x1, TABLE_Y), (lean(x1), edge), (lean(x0), edge)]), fill="#BCBD72", opacity=0.35))
    front = rect(0, edge, W, H - edge, fill="#FFF4DA")
    checks = [rect(max(0, x), edge, min(W, x + 26) - max(0, x), H - edge, fill="#BCBD72", opacity=0.55)
              for x in range(-4, W, 52) if min(W, x + 26) > max(0, x)]
    checks += [rect(0, y, W, min(26, H - y), fill="#BCBD72", opacity=0.55) for y in range(edge + 13, H, 52)]
    lines = [path(Path().M(SW / 2, y).L(W - SW / 2, y), stroke=OUT, sw=SW) for y in (TABLE_Y, edge)]
    return group([top] + top_checks + [front] + checks + lines, "table")


def vase():
    cx, top, bottom = CX, 404, 588
    body = Path().M(cx - 36, top + 16).Q(cx - 34, top + 46, cx - 52, top + 70).Q(cx - 96, top + 118, cx - 66, bottom - 10) \
        .Q(cx - 60, bottom, cx - 40, bottom).L(cx + 40, bottom).Q(cx + 60, bottom, cx + 66, bottom - 10) \
        .Q(cx + 96, top + 118, cx + 52, top + 70).Q(cx + 34, top + 46, cx + 36, top + 16).Z()
    blue, blue2 = "#5B9BD5", "#4A84BE"
    band = Path().M(cx - 78, top + 110).Q(cx, top + 128, cx + 78, top + 110).L(cx + 80, top + 130).Q(cx, top + 148, cx - 80, top + 130).Z()
    dots = [circle(cx + dx, top + dy, r, fill=WHITE, opacity=0.9) for dx, dy, r in
            ((-44, 92, 7), (-8, 86, 8), (30, 94, 7), (54, 88, 4.5), (-60, 160, 6), (-26, 166, 7), (14, 168, 6), (48, 160, 7))]
    hearts = []
    shine = path(Path().M(cx - 58, top + 104).Q(cx - 70, top + 140, cx - 54, bottom - 22), stroke=WHITE, sw=8, opacity=0.45)
    lip = [ellipse(cx, top + 14, 44, 13, fill=blue2, stroke=OUT, sw=SW), ellipse(cx, top + 12, 30, 6, fill="#2F5F8F")]
    shadow = ellipse(cx, bottom + 4, 92, 12, fill="#B6A57E", opacity=0.45)
    return group([shadow, path(body, fill=blue, stroke=OUT, sw=SW), path(band, fill="#FFD23F", stroke=OUT, sw=4)] + dots + hearts
                 + [shine, path(body, stroke=OUT, sw=SW)] + lip, "vase")


def watering_can():
    x, y = 970, 520
    c, c2 = "#BCBD72", "#9FA152"
    body = rect(x - 48, y - 8, 96, 74, 18, fill=c, stroke=OUT, sw=SW)
    spout = path(Path().M(x - 44, y + 40).L(x - 118, y - 18).L(x - 108, y - 28).L(x - 36, y + 18).Z(), fill=c2, stroke=OUT, sw=SW)
    rose = path(polygon(xf([(-16, -10), (10, -10), (10, 10), (-16, 10)], dx=x - 122, dy=y - 26, angle=-38)), fill=c2, stroke=OUT, sw=SW)
    handle = path(Path().M(x - 30, y - 6).Q(x - 20, y - 66, x + 30, y - 58).Q(x + 70, y - 50, x + 46, y + 16), stroke=OUT, sw=SW + 10)
    handle_in = path(Path().M(x - 30, y - 6).Q(x - 20, y - 66, x + 30, y - 58).Q(x + 70, y - 50, x + 46, y + 16), stroke=c2, sw=10)
    flower = [circle(x + rx, y + 30 + ry, 8, fill="#FF8A5B", stroke=OUT, sw=3) for rx, ry in ((-9, -8), (9, -8), (12, 6), (0, 14), (-12, 6))]
    flower.append(circle(x, y + 30, 7, fill="#FFD23F", stroke=OUT, sw=3))
    shadow = ellipse(x - 4, y + 70, 66, 10, fill="#B6A57E", opacity=0.45)
    return group([shadow, handle, handle_in, spout, rose, body] + flower, "watering_can")


def snail():
    x, y = 430, 574
    body = path(Path().M(x - 46, y + 12).Q(x - 50, y - 6, x - 36, y - 8).L(x - 30, y - 24).Q(x - 26, y - 30, x - 22, y - 22)
                .L(x - 22, y - 6).L(x + 30, y + 2).Q(x + 48, y + 10, x + 40, y + 14).Z(), fill="#FFD9A8", stroke=OUT, sw=5)
    eyes = [path(Path().M(x - 34, y - 12).L(x - 44, y - 34), stroke=OUT, sw=4), circle(x - 45, y - 36, 4.5, fill=OUT),
            path(Path().M(x - 28, y - 14).L(x - 30, y - 38), stroke=OUT, sw=4), circle(x - 30, y - 40, 4.5, fill=OUT)]
    pts = []
    for i in range(40):
        t = i / 39
        a = t * 2.6 * 2 * math.pi
        r = 24 * (1 - t * 0.9)
        pts.append((x + 6 + r * math.cos(a), y - 16 + r * math.sin(a)))
    shell = [circle(x + 6, y - 16, 26, fill="#FF8A5B", stroke=OUT, sw=5), path(smooth(pts, closed=False), stroke="#C9583A", sw=4)]
    return group([body] + shell + eyes, "snail")


# ---- flowers -------------------------------------------------------------------------------------

def round_petal(length, width, notch=0.0):
    """A petal from the centre (0, 0) upwards, `length` long, widest near its tip."""
    L, w = length, width / 2
    p = Path().M(0, 0).C(-w * 0.5, -L * 0.2, -w * 1.05, -L * 0.45, -w, -L * 0.72)
    if notch:
        p.Q(-w * 0.9, -L * 1.02, -w * 0.25, -L * 1.0).Q(0, -L * (1 - notch), 0, -L * (1 - notch))
        p.Q(0, -L * (1 - notch), w * 0.25, -L * 1.0).Q(w * 0.9, -L * 1.02, w, -L * 0.72)
    else:
        p.Q(-w * 0.9, -L * 1.04, 0, -L).Q(w * 0.9, -L * 1.04, w, -L * 0.72)
    p.C(w * 1.05, -L * 0.45, w * 0.5, -L * 0.2, 0, 0)
    return p.Z()


def pointed_petal(length, width):
    L, w = length, width / 2
    return Path().M(0, 0).C(-w * 0.6, -L * 0.2, -w * 1.1, -L * 0.55, -w * 0.8, -L * 0.8).Q(-w * 0.35, -L * 1.0, 0, -L) \
        .Q(w * 0.35, -L * 1.0, w * 0.8, -L * 0.8).C(w * 1.1, -L * 0.55, w * 0.6, -L * 0.2, 0, 0).Z()


def flower1():
    shape = round_petal(40, 36, notch=0.1)
    return {
        "petal": group([path(shape, fill=WHITE)]),
        "petal_outline": group([path(shape, fill=OUT, stroke=OUT, sw=6)]),
        "petal_shine": group([path(Path().M(-7, -16).Q(-9, -26, -4, -32), stroke=WHITE, sw=3.5, opacity=0.55)]),
        "centre": group([circle(0, 0, 13, fill="#FFE27A", stroke=OUT, sw=3.5), circle(-4, -4, 2.2, fill="#E8A83A"),
                         circle(4, -3, 2.2, fill="#E8A83A"), circle(0, 4, 2.2, fill="#E8A83A"), circle(-4.5, -7.5, 2.4, fill=WHITE, opacity=0.7)]),
    }


def flower2():
    back = pointed_petal(46, 17)
    front = pointed_petal(35, 15)
    seeds = []
    for i in range(12):
        a = math.radians(i * 137.5)
        r = 3.4 * math.sqrt(i + 0.5)
        seeds.append(circle(r * math.cos(a), r * math.sin(a), 1.8, fill="#A9744B"))
    return {
        "petal_back": group([path(back, fill=WHITE)]),
        "petal_back_outline": group([path(back, fill=OUT, stroke=OUT, sw=5)]),
        "petal_front": group([path(front, fill=WHITE)]),
        "petal_front_outline": group([path(front, fill=OUT, stroke=OUT, sw=5)]),
        "petal_shine": group([path(Path().M(0, -12).L(0, -26), stroke=WHITE, sw=2.6, opacity=0.5)]),
        "centre": group([circle(0, 0, 15, fill="#6B4226", stroke=OUT, sw=3.5)] + seeds + [circle(-5, -6, 2.6, fill=WHITE, opacity=0.5)]),
    }


F3_PARTS = [(46, 19), (37, 14), (27, 9)]


def flower3():
    parts = {f"petal_part{k + 1}": group([path(round_petal(L, w), fill=WHITE)]) for k, (L, w) in enumerate(F3_PARTS)}
    lines = [path(round_petal(L, w), stroke=OUT, sw=2.0, opacity=0.6) for L, w in F3_PARTS[1:]]
    parts.update({
        "petal_outline": group([path(round_petal(*F3_PARTS[0]), fill=OUT, stroke=OUT, sw=5)]),
        "petal_lines": group(lines),
        "centre": group([circle(0, 0, 9, fill="#FFD23F", stroke=OUT, sw=3.2), circle(-2.5, -3, 2, fill=WHITE, opacity=0.7)]),
    })
    return parts
