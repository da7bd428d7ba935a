"""The five painters' faces: a resting face and eight expressions each (see art_painters.py).

Faces are drawn in a box of about 130 x 130 units around the origin, which is the centre of the
face. Each painter is a function of an expression: which eyes, brows, mouth and extras.
"""

import math
import random

from art_painters_svg import (OUT, Path, circle, ellipse, group, heart_path, path, polygon, ring, rot,
                              smooth, star_points, xf, zigzag_circle)

SW = 3.2            # outline width of the faces
WHITE = "#FFFFFF"
PUPIL = "#3B2F2A"
MOUTH = "#8E2F3C"
TONGUE = "#FF8C9E"
BLUSH = "#FF7F86"
RED = "#FF4F6D"
YELLOW = "#FFD23F"
BLUE = "#4A90E2"


# ---- eyes ----------------------------------------------------------------------------------------

def eye_open(cx, cy, rx, ry, look=(0.0, 0.0), pr=None, iris=None, sw=SW, white=WHITE):
    pr = pr or min(rx, ry) * 0.52
    outer = pr * 1.45 if iris else pr
    px = cx + look[0] * max(0.0, rx - outer - 1.2)
    py = cy + look[1] * max(0.0, ry - outer - 1.2)
    els = [ellipse(cx, cy, rx, ry, fill=white, stroke=OUT, sw=sw)]
    if iris:
        els.append(circle(px, py, outer, fill=iris))
    els.append(circle(px, py, pr, fill=PUPIL))
    els.append(circle(px - pr * 0.38, py - pr * 0.42, pr * 0.42, fill=WHITE))
    return els


def eye_arc(cx, cy, w, up=True, sw=SW * 1.1, lashes=False):
    """Happy eye (an arch) when up, a sleeping eye (a cup) otherwise."""
    h = w * 0.42 * (1 if up else -1)
    p = Path().M(cx - w / 2, cy + h / 2).Q(cx, cy - h * 1.5, cx + w / 2, cy + h / 2)
    els = [path(p, stroke=OUT, sw=sw)]
    if lashes and not up:
        for dx, ang in ((-0.32, -30), (0.0, 0), (0.32, 30)):
            x0 = cx + dx * w
            y0 = cy - h * 0.35 + abs(dx) * w * 0.25
            x1, y1 = rot((0, w * 0.2), ang)
            els.append(path(Path().M(x0, y0).L(x0 + x1, y0 + y1), stroke=OUT, sw=sw * 0.7))
    return els


def eye_line(cx, cy, w, sw=SW * 1.1):
    return [path(Path().M(cx - w / 2, cy).Q(cx, cy + w * 0.12, cx + w / 2, cy), stroke=OUT, sw=sw)]


def eye_chevron(cx, cy, s, pointing_right=True, sw=SW * 1.1):
    d = 1 if pointing_right else -1
    p = Path().M(cx - d * s * 0.5, cy - s * 0.55).L(cx + d * s * 0.5, cy).L(cx - d * s * 0.5, cy + s * 0.55)
    return [path(p, stroke=OUT, sw=sw)]


def eye_heart(cx, cy, s, sw=SW * 0.9):
    return [path(heart_path(cx, cy, s), fill=RED, stroke=OUT, sw=sw),
            ellipse(cx - s * 0.45, cy - s * 0.45, s * 0.22, s * 0.14, -35, fill=WHITE, opacity=0.8)]


def eye_star(cx, cy, s, sw=SW * 0.9, fill=YELLOW):
    return [path(smooth_star(cx, cy, s, s * 0.48), fill=fill, stroke=OUT, sw=sw),
            circle(cx - s * 0.18, cy - s * 0.2, s * 0.13, fill=WHITE, opacity=0.9)]


def smooth_star(cx, cy, r_out, r_in, n=5):
    pts = star_points(cx, cy, r_out, r_in, n)
    return polygon(pts)


def eye_spiral(cx, cy, r, sw=SW * 0.8, turns=2.2, clockwise=True):
    pts = []
    steps = 40
    for i in range(steps + 1):
        t = i / steps
        a = t * turns * 2 * math.pi * (1 if clockwise else -1)
        rr = r * t
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return [circle(cx, cy, r * 1.15, fill=WHITE, stroke=OUT, sw=SW),
            path(smooth(pts, closed=False), stroke=OUT, sw=sw)]


def brow(cx, cy, w, angle=0.0, bend=0.25, sw=SW * 1.2, color=OUT):
    a = rot((-w / 2, 0), angle)
    b = rot((w / 2, 0), angle)
    c = rot((0, -w * bend), angle)
    p = Path().M(cx + a[0], cy + a[1]).Q(cx + c[0], cy + c[1], cx + b[0], cy + b[1])
    return [path(p, stroke=color, sw=sw)]


# ---- mouths --------------------------------------------------------------------------------------

def mouth_smile(cx, cy, w, depth, sw=SW * 1.1, dimples=True):
    p = Path().M(cx - w / 2, cy).Q(cx, cy + depth * 2, cx + w / 2, cy)
    els = [path(p, stroke=OUT, sw=sw)]
    if dimples:
        for s in (-1, 1):
            x = cx + s * w / 2
            els.append(path(Path().M(x - s * 2.2, cy - 2.6).Q(x + s * 0.6, cy - 0.6, x - s * 0.6, cy + 2.8),
                            stroke=OUT, sw=sw * 0.7))
    return els


def _quad(p0, c, p1, t):
    return ((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
            (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])


def mouth_open(cx, cy, w, h, teeth=False, tongue=True, sw=SW, fill=MOUTH, top_bend=0.12):
    """A D-shaped laughing mouth: flat-ish top edge, deep round bottom."""
    L, R = (cx - w / 2, cy), (cx + w / 2, cy)
    top_c = (cx, cy + h * top_bend * 2)
    bot_c = (cx, cy + h * 2)
    outer = Path().M(*L).Q(*top_c, *R).Q(*bot_c, *L).Z()
    els = [path(outer, fill=fill, stroke=OUT, sw=sw, join="round")]
    if teeth:
        pts_top = [_quad(L, top_c, R, t) for t in (0.14, 0.3, 0.5, 0.7, 0.86)]
        pts_bot = [(x, y + h * 0.26) for x, y in reversed(pts_top)]
        p = Path().M(*pts_top[0])
        for pt in pts_top[1:]:
            p.L(*pt)
        p.L(*pts_bot[0])
        p.Q(cx, pts_bot[2][1] + h * 0.05, *pts_bot[-1])
        els.append(path(p.Z(), fill=WHITE))
    if tongue:
        a = _quad(R, bot_c, L, 0.22)
        b = _quad(R, bot_c, L, 0.78)
        p = Path().M(*a)
        for t in (0.3, 0.4, 0.5, 0.6, 0.7, 0.78):
            p.L(*_quad(R, bot_c, L, t))
        p.Q(cx, cy + h * 0.38, *a)
        els.append(path(p.Z(), fill=TONGUE))
    els.append(path(outer, stroke=OUT, sw=sw))
    return els


def mouth_o(cx, cy, rx, ry, sw=SW, tongue=True):
    els = [ellipse(cx, cy, rx, ry, fill=MOUTH, stroke=OUT, sw=sw)]
    if tongue:
        els.append(ellipse(cx, cy + ry * 0.45, rx * 0.58, ry * 0.36, fill=TONGUE))
        els.append(ellipse(cx, cy, rx, ry, stroke=OUT, sw=sw))
    return els


def mouth_grin(cx, cy, w, h, sw=SW, curve=0.35):
    """Closed teeth grin: a curved band of teeth."""
    top = Path().M(cx - w / 2, cy).Q(cx, cy + h * curve * 2, cx + w / 2, cy)
    L, R = (cx - w / 2, cy), (cx + w / 2, cy)
    p = Path().M(*L).Q(cx, cy + h * curve * 2, *R).Q(cx + w * 0.5, cy + h * 0.9, cx + w * 0.3, cy + h * 1.1) \
        .Q(cx, cy + h * (1.1 + curve), cx - w * 0.3, cy + h * 1.1).Q(cx - w * 0.5, cy + h * 0.9, *L).Z()
    els = [path(p, fill=WHITE, stroke=OUT, sw=sw)]
    mid = Path().M(cx - w * 0.46, cy + h * 0.45).Q(cx, cy + h * (0.45 + curve * 2), cx + w * 0.46, cy + h * 0.45)
    els.append(path(mid, stroke=OUT, sw=sw * 0.6))
    for f in (-0.22, 0.0, 0.22):
        x = cx + f * w
        y0 = cy + h * curve * 2 * (1 - (2 * f) ** 2) * 0.5 + 0.5
        els.append(path(Path().M(x, y0 + h * 0.08).L(x, y0 + h * 0.95), stroke=OUT, sw=sw * 0.5))
    del top
    return els


def mouth_tongue(cx, cy, w, side=0.18, sw=SW * 1.1):
    tx = cx + side * w
    tongue = Path().M(tx - w * 0.2, cy + 1.5).L(tx - w * 0.2, cy + w * 0.22) \
        .Q(tx - w * 0.2, cy + w * 0.46, tx, cy + w * 0.46).Q(tx + w * 0.2, cy + w * 0.46, tx + w * 0.2, cy + w * 0.22) \
        .L(tx + w * 0.2, cy + 1.5).Z()
    els = [path(tongue, fill=TONGUE, stroke=OUT, sw=SW * 0.9),
           path(Path().M(tx, cy + w * 0.06).L(tx, cy + w * 0.25), stroke="#E0607A", sw=SW * 0.7)]
    els.append(path(Path().M(cx - w / 2, cy - 1).Q(cx, cy + w * 0.22, cx + w / 2, cy - 1), stroke=OUT, sw=sw))
    return els


def mouth_wavy(cx, cy, w, amp, waves=2, sw=SW * 1.1):
    pts = []
    n = 24
    for i in range(n + 1):
        t = i / n
        pts.append((cx - w / 2 + w * t, cy + amp * math.sin(t * waves * 2 * math.pi)))
    return [path(smooth(pts, closed=False), stroke=OUT, sw=sw)]


def mouth_smirk(cx, cy, w, sw=SW * 1.1):
    p = Path().M(cx - w / 2, cy + 1).Q(cx + w * 0.1, cy + w * 0.28, cx + w / 2, cy - w * 0.14)
    dimple = Path().M(cx + w / 2 - 1.5, cy - w * 0.14 - 3.2).Q(cx + w / 2 + 2.2, cy - w * 0.1, cx + w / 2 + 0.5, cy - w * 0.14 + 3.5)
    return [path(p, stroke=OUT, sw=sw), path(dimple, stroke=OUT, sw=sw * 0.7)]


def mouth_kiss(cx, cy, s, sw=SW * 0.9, color="#FF4F6D"):
    top = Path().M(cx - s, cy).Q(cx - s * 0.55, cy - s * 0.95, cx, cy - s * 0.45).Q(cx + s * 0.55, cy - s * 0.95, cx + s, cy) \
        .Q(cx, cy + s * 1.15, cx - s, cy).Z()
    return [path(top, fill=color, stroke=OUT, sw=sw),
            path(Path().M(cx - s * 0.7, cy + 0.2).Q(cx, cy + s * 0.3, cx + s * 0.7, cy + 0.2), stroke=OUT, sw=sw * 0.7)]


def mouth_flat(cx, cy, w, sw=SW * 1.1):
    return [path(Path().M(cx - w / 2, cy).L(cx + w / 2, cy), stroke=OUT, sw=sw)]


# ---- extras --------------------------------------------------------------------------------------

def blush(cx, cy, rx, ry, color=BLUSH, opacity=0.55):
    return [ellipse(cx, cy, rx, ry, fill=color, opacity=opacity)]


def sweat(cx, cy, s, sw=SW * 0.8):
    p = Path().M(cx, cy - s).Q(cx + s * 0.75, cy + s * 0.05, cx + s * 0.62, cy + s * 0.45) \
        .Q(cx, cy + s * 1.15, cx - s * 0.62, cy + s * 0.45).Q(cx - s * 0.75, cy + s * 0.05, cx, cy - s).Z()
    return [path(p, fill="#8FD3FF", stroke=OUT, sw=sw),
            ellipse(cx - s * 0.22, cy + s * 0.3, s * 0.13, s * 0.22, fill=WHITE, opacity=0.9)]


def zed(x, y, s, sw=SW * 0.9):
    return [path(polygon([(x - s / 2, y - s / 2), (x + s / 2, y - s / 2), (x - s / 2, y + s / 2), (x + s / 2, y + s / 2)],
                         closed=False), stroke=OUT, sw=sw)]


def zzz(x, y, s):
    return [zed(x, y, s), zed(x + s * 1.1, y - s * 1.0, s * 0.75), zed(x + s * 2.0, y - s * 1.8, s * 0.55)]


def floating_heart(cx, cy, s, angle=0.0, color=RED):
    return [path(heart_path(cx, cy, s, angle), fill=color, stroke=OUT, sw=SW * 0.75)]


def sparkle(cx, cy, s, color=YELLOW, sw=SW * 0.7):
    pts = []
    for i in range(8):
        r = s if i % 2 == 0 else s * 0.32
        a = math.radians(-90 + 45 * i)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [path(polygon(pts), fill=color, stroke=OUT, sw=sw)]


def note(cx, cy, s, sw=SW * 0.8):
    head = ellipse(cx, cy, s * 0.42, s * 0.32, -20, fill=OUT)
    stem = path(Path().M(cx + s * 0.36, cy - s * 0.1).L(cx + s * 0.36, cy - s * 1.25)
                .Q(cx + s * 0.9, cy - s * 1.0, cx + s * 0.95, cy - s * 0.55), stroke=OUT, sw=sw)
    return [head, stem]


def splat(cx, cy, r, color, seed, points=9, spikes=0.38, drops=3, sw=None):
    rng = random.Random(seed)
    pts = []
    n = points * 2
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.12, 0.12)
        rr = r * (1 + spikes * rng.uniform(0.3, 1.0)) if i % 2 == 0 else r * (1 - 0.18 * rng.random())
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    st = dict(fill=color)
    if sw:
        st.update(stroke=OUT, sw=sw)
    els = [path(smooth(pts, tension=0.9), **st)]
    for _ in range(drops):
        a = rng.uniform(0, 2 * math.pi)
        d = r * rng.uniform(1.6, 2.1)
        els.append(circle(cx + d * math.cos(a), cy + d * math.sin(a), r * rng.uniform(0.16, 0.28), **st))
    return els


def drip(x, y, w, length, color, sw=None):
    p = Path().M(x - w / 2, y).L(x - w / 2, y + length).Q(x - w / 2, y + length + w * 0.9, x, y + length + w * 0.9) \
        .Q(x + w / 2, y + length + w * 0.9, x + w / 2, y + length).L(x + w / 2, y).Z()
    st = dict(fill=color)
    if sw:
        st.update(stroke=OUT, sw=sw)
    return [path(p, **st)]


def butterfly(cx, cy, s, color="#B78CFF", angle=-15):
    els = []
    for side in (-1, 1):
        up = xf([(0, 0), (side * 0.9, -1.1), (side * 1.35, -0.3), (side * 0.2, 0.15)], sx=s, angle=angle)
        low = xf([(0, 0.1), (side * 0.95, 0.35), (side * 0.7, 1.05), (side * 0.1, 0.45)], sx=s, angle=angle)
        els.append(path(smooth([(cx + x, cy + y) for x, y in up], tension=0.8), fill=color, stroke=OUT, sw=SW * 0.7))
        els.append(path(smooth([(cx + x, cy + y) for x, y in low], tension=0.8), fill="#FFB3E6", stroke=OUT, sw=SW * 0.7))
    body = xf([(0, -0.65), (0, 0.8)], sx=s, angle=angle)
    els.append(path(Path().M(cx + body[0][0], cy + body[0][1]).L(cx + body[1][0], cy + body[1][1]), stroke=OUT, sw=SW * 1.1))
    ant = xf([(0, -0.6), (-0.35, -1.15), (0.35, -1.15)], sx=s, angle=angle)
    for t in ant[1:]:
        els.append(path(Path().M(cx + ant[0][0], cy + ant[0][1]).Q(cx + t[0] * 0.6, cy + ant[0][1] - s * 0.5, cx + t[0], cy + t[1]),
                        stroke=OUT, sw=SW * 0.6))
    return els


# ---- the expressions -----------------------------------------------------------------------------
# Each painter has the resting face (frame 1) and eight expressions (frames 10 ... 80).

def eyes_for(kind, left, right, size, look=(0.0, 0.0), iris=None, white=WHITE):
    """A pair of eyes; left and right are (x, y) centres; size is the eye's radius."""
    (lx, ly), (rx_, ry_) = left, right
    r = size
    if kind == "open":
        return [eye_open(lx, ly, r * 0.86, r, look, iris=iris, white=white), eye_open(rx_, ry_, r * 0.86, r, look, iris=iris, white=white)]
    if kind == "wide":
        return [eye_open(lx, ly, r * 1.1, r * 1.25, (0, 0), pr=r * 0.38, iris=iris, white=white),
                eye_open(rx_, ry_, r * 1.1, r * 1.25, (0, 0), pr=r * 0.38, iris=iris, white=white)]
    if kind == "cross":
        return [eye_open(lx, ly, r * 0.95, r * 1.05, (0.9, 0.2), iris=iris, white=white),
                eye_open(rx_, ry_, r * 0.95, r * 1.05, (-0.9, 0.2), iris=iris, white=white)]
    if kind == "happy":
        return [eye_arc(lx, ly, r * 1.7, True), eye_arc(rx_, ry_, r * 1.7, True)]
    if kind == "sleep":
        return [eye_arc(lx, ly, r * 1.7, False, lashes=True), eye_arc(rx_, ry_, r * 1.7, False, lashes=True)]
    if kind == "wink":
        return [eye_open(lx, ly, r * 0.86, r, look, iris=iris, white=white), eye_arc(rx_, ry_ + 1, r * 1.7, True)]
    if kind == "heart":
        return [eye_heart(lx, ly, r * 1.05), eye_heart(rx_, ry_, r * 1.05)]
    if kind == "star":
        return [eye_star(lx, ly, r * 1.3), eye_star(rx_, ry_, r * 1.3)]
    if kind == "spiral":
        return [eye_spiral(lx, ly, r * 0.85, clockwise=True), eye_spiral(rx_, ry_, r * 0.85, clockwise=False)]
    if kind == "squint":
        return [eye_chevron(lx, ly, r * 1.3, True), eye_chevron(rx_, ry_, r * 1.3, False)]
    if kind == "lines":
        return [eye_line(lx, ly, r * 1.7), eye_line(rx_, ry_, r * 1.7)]
    raise ValueError(kind)


# ---- Collage: a playful fellow made of cut and glued paper ------------------------------------------

COLLAGE = "#FF5865"


def collage_face(expr):
    rng = random.Random(7)
    skin, skin2 = "#FFD9BC", "#FFC49F"
    els = []
    # hair: a zigzag cut of coral paper behind the head
    hair = []
    for i in range(15):
        a = math.radians(192 + 156 * i / 14)
        r = 58 if i % 2 == 0 else 47
        hair.append((r * 0.98 * math.cos(a), -2 + r * 1.02 * math.sin(a)))
    hair = [(-41, 12)] + hair + [(41, 12)]
    els.append(group([path(polygon(hair), fill="#FFC83D", stroke=OUT, sw=SW)], "hair"))
    # ears of two different papers
    els.append(group([path(polygon(ring(-42, 10, 9.5, 11, 9, 0.08, rng)), fill=skin2, stroke=OUT, sw=SW),
                      path(polygon(ring(42, 10, 9.5, 11, 9, 0.08, rng)), fill="#7CCBF2", stroke=OUT, sw=SW)], "ears"))
    # head: a paper cut-out
    head = ring(0, 7, 40, 46, 16, 0.035, rng, angle_jitter=3)
    els.append(path(polygon(head), fill=skin, stroke=OUT, sw=SW, ident="head"))
    # fringe: two pieces of zigzag-cut paper glued over the forehead, held with a bit of tape
    strips = []
    for a0, a1, color in ((196, 282, "#7CCBF2"), (262, 344, "#B993F0")):
        top = []
        for i in range(9):
            a = math.radians(a0 + (a1 - a0) * i / 8)
            top.append((42 * math.cos(a), 7 + 49 * math.sin(a)))
        x0, x1 = top[0][0], top[-1][0]
        y0, y1 = top[0][1], top[-1][1]
        zig = []
        n = 7
        for i in range(1, n):
            t = i / n
            zig.append((x1 + (x0 - x1) * t, -19 if i % 2 else -29))
        strips.append(path(polygon(top + zig), fill=color, stroke=OUT, sw=SW))
    els.append(group(strips, "fringe"))
    tape = xf([(-9, -4), (9, -4), (9, 4), (-9, 4)], dx=30, dy=-42, angle=38)
    els.append(path(polygon(tape), fill="#FFF3C4", opacity=0.8, ident="tape"))
    # cheeks cut with pinking shears
    cheeks = []
    if expr.get("blush", True):
        cheeks = [path(zigzag_circle(-26, 21, 7.5, 9, 1.8), fill="#FF9EAA"),
                  path(zigzag_circle(26, 21, 7.5, 9, 1.8), fill="#FF9EAA")]
    els.append(group(cheeks, "cheeks"))
    return els


def collage_paper_eyes(kind, look):
    """The Collage painter's odd paper eyes: one round, one square."""
    lx, ly, rx_, ry_ = -15, 0, 15, 0
    base = [circle(lx, ly, 10.5, fill=WHITE, stroke=OUT, sw=SW),
            path(polygon(xf([(-10, -10), (10, -10), (10, 10), (-10, 10)], dx=rx_, dy=ry_, angle=8)), fill=WHITE, stroke=OUT, sw=SW)]
    if kind == "open":
        px, py = look
        return base + [circle(lx + px * 4, ly + py * 4, 5, fill=PUPIL), circle(lx + px * 4 - 1.8, ly + py * 4 - 2, 1.9, fill=WHITE),
                       circle(rx_ + px * 4, ry_ + py * 4, 5, fill=PUPIL), circle(rx_ + px * 4 - 1.8, ry_ + py * 4 - 2, 1.9, fill=WHITE)]
    if kind == "cross":
        return base + [circle(lx + 4.5, ly + 1, 5, fill=PUPIL), circle(rx_ - 4.5, ry_ + 1, 5, fill=PUPIL),
                       circle(lx + 3, ly - 1, 1.8, fill=WHITE), circle(rx_ - 6, ry_ - 1, 1.8, fill=WHITE)]
    if kind == "happy":
        return base + [eye_arc(lx, ly + 2, 12, True, sw=SW), eye_arc(rx_, ry_ + 2, 12, True, sw=SW)]
    if kind == "sleep":
        return [eye_arc(lx, ly, 15, False, lashes=True), eye_arc(rx_, ry_, 15, False, lashes=True)]
    if kind == "wink":
        return base + [circle(lx, ly, 5, fill=PUPIL), circle(lx - 1.8, ly - 2, 1.9, fill=WHITE), eye_arc(rx_, ry_ + 2, 12, True, sw=SW)]
    if kind == "swapped":
        # the two eyes have swapped places and sizes: a collage joke
        return [path(polygon(xf([(-12, -12), (12, -12), (12, 12), (-12, 12)], dx=-16, dy=-2, angle=-12)), fill=WHITE, stroke=OUT, sw=SW),
                circle(17, 2, 8, fill=WHITE, stroke=OUT, sw=SW),
                circle(-13, 1, 6, fill=PUPIL), circle(-15, -1, 2.2, fill=WHITE),
                circle(19, 3, 4, fill=PUPIL), circle(17.6, 1.6, 1.5, fill=WHITE)]
    raise ValueError(kind)


def collage_nose(dx=0.0, dy=0.0, angle=0.0):
    return path(polygon(xf([(0, 3), (-7.5, 16), (8.5, 15)], dx=dx, dy=dy, angle=angle, cx=0, cy=10)),
                fill="#FF9F43", stroke=OUT, sw=SW, ident=None)


def collage_mouth(kind):
    red = "#E8414F"
    if kind == "rest":
        p = Path().M(-17, 26).Q(0, 32, 17, 25).Q(15, 38, 0, 39).Q(-15, 39, -17, 26).Z()
        return [path(p, fill=red, stroke=OUT, sw=SW)]
    if kind == "laugh":
        return mouth_open(0, 24, 36, 17, teeth=True, fill=MOUTH)
    if kind == "o":
        return mouth_o(0, 30, 7.5, 9.5)
    if kind == "tongue":
        return mouth_tongue(0, 26, 30)
    if kind == "sideways":
        p = Path().M(-13, 22).Q(2, 24, 15, 33).Q(8, 40, -2, 36).Q(-12, 31, -13, 22).Z()
        return [path(p, fill=red, stroke=OUT, sw=SW)]
    if kind == "smile":
        return mouth_smile(0, 27, 30, 6)
    if kind == "wavy":
        return mouth_wavy(0, 29, 28, 3)
    if kind == "grin":
        return mouth_grin(0, 24, 34, 11)
    raise ValueError(kind)


def collage_expr(e):
    els = collage_face(e)
    eyes_kind = e["eyes"]
    if eyes_kind in ("heart", "star"):
        els.append(group(eyes_for(eyes_kind, (-15, 0), (15, 0), 10), "eyes"))
    else:
        els.append(group(collage_paper_eyes(eyes_kind, e.get("look", (0, 0))), "eyes"))
    b = e.get("brows")
    if b:
        lift, tilt = b
        els.append(group([path(polygon(xf([(-7, -2), (7, -2), (7, 2), (-7, 2)], dx=-15, dy=-15 - lift, angle=-tilt)), fill=COLLAGE, stroke=OUT, sw=SW * 0.8),
                          path(polygon(xf([(-7, -2), (7, -2), (7, 2), (-7, 2)], dx=15, dy=-15 - lift, angle=tilt)), fill=COLLAGE, stroke=OUT, sw=SW * 0.8)],
                         "brows"))
    els.append(group([collage_nose(*e.get("nose", (0, 0, 0)))], "nose"))
    els.append(group(collage_mouth(e["mouth"]), "mouth"))
    extras = []
    for ex in e.get("extras", []):
        extras.append(ex)
    els.append(group(extras, "extras"))
    return els


COLLAGE_FACES = [
    ("rest", dict(eyes="open", look=(0.2, 0), brows=(0, 4), mouth="rest")),
    ("10", dict(eyes="happy", brows=(2, 8), mouth="laugh")),
    ("20", dict(eyes="open", look=(0, 0), brows=(6, -6), mouth="o", nose=(3, -4, 14),
                extras=[sparkle(-44, -38, 6), sparkle(46, -30, 5)])),
    ("30", dict(eyes="wink", brows=(1, 6), mouth="tongue")),
    ("40", dict(eyes="swapped", brows=None, mouth="sideways", nose=(-3, 2, -18))),
    ("50", dict(eyes="heart", brows=None, mouth="smile",
                extras=[floating_heart(44, -40, 6, 15), floating_heart(-46, -30, 4.5, -15)])),
    ("60", dict(eyes="cross", brows=(3, -10), mouth="wavy")),
    ("70", dict(eyes="star", brows=None, mouth="grin", extras=[sparkle(-47, -10, 5), sparkle(48, -18, 6)])),
    ("80", dict(eyes="sleep", brows=(0, 0), mouth="o", blush=True, extras=[zzz(40, -40, 9)])),
]


# ---- Splatter: a drip painter in a paint-spattered cap ----------------------------------------------

SPLATTER = "#9DD4A5"


def splatter_base():
    skin, skin2 = "#F8CBA7", "#EFB089"
    els = []
    # hair tufts sticking out under the cap
    tufts = []
    for side in (-1, 1):
        pts = [(side * 30, -26), (side * 47, -24), (side * 42, -18), (side * 52, -12), (side * 42, -8), (side * 48, 0), (side * 36, -2)]
        tufts.append(path(smooth(pts, tension=0.6), fill="#7A5230", stroke=OUT, sw=SW))
    els.append(group(tufts, "hair"))
    # a paint brush tucked behind the ear
    brush = [path(polygon(xf([(-2.6, -22), (2.6, -22), (2.2, 10), (-2.2, 10)], dx=48, dy=-2, angle=28)), fill="#E8B04B", stroke=OUT, sw=SW * 0.8),
             path(polygon(xf([(-4, -30), (4, -30), (3, -21), (-3, -21)], dx=48, dy=-2, angle=28)), fill="#C9CED6", stroke=OUT, sw=SW * 0.8),
             path(smooth(xf([(0, -44), (5, -36), (4, -29), (-4, -29), (-5, -36)], dx=48, dy=-2, angle=28), tension=0.7), fill=BLUE, stroke=OUT, sw=SW * 0.8)]
    els.append(group(brush, "brush"))
    els.append(group([ellipse(-41, 10, 8.5, 11, fill=skin, stroke=OUT, sw=SW), ellipse(41, 10, 8.5, 11, fill=skin, stroke=OUT, sw=SW),
                      path(Path().M(-43, 5).Q(-38, 9, -42, 15), stroke=skin2, sw=SW * 0.8),
                      path(Path().M(43, 5).Q(38, 9, 42, 15), stroke=skin2, sw=SW * 0.8)], "ears"))
    els.append(ellipse(0, 7, 41, 45, fill=skin, stroke=OUT, sw=SW, ident="head"))
    # a floppy beret with spatters of paint, one dripping onto the forehead
    beret_c, rim_c = "#4CAF6E", "#3A8F58"
    beret_pts = [(-50, -31), (-46, -49), (-24, -61), (4, -63), (32, -58), (50, -45), (47, -30), (30, -25), (0, -24), (-30, -25)]
    beret_shape = smooth(beret_pts, tension=0.85)
    rim = Path().M(-47, -30).Q(0, -19, 46, -31).L(44, -24).Q(0, -13, -45, -23).Z()
    cap = [path(Path().M(2, -62).Q(0, -71, 7, -72), stroke=OUT, sw=SW * 1.6),
           path(beret_shape, fill=beret_c, stroke=OUT, sw=SW),
           splat(-22, -47, 5, BLUE, 3, drops=2), splat(14, -51, 4.5, "#FF5865", 5, drops=2),
           splat(34, -39, 3.5, YELLOW, 8, drops=1), splat(-2, -37, 3, "#FFFFFF", 11, drops=1),
           path(rim, fill=rim_c, stroke=OUT, sw=SW * 0.9),
           drip(-22, -21, 5, 7, YELLOW), circle(-22, -20, 3.2, fill=YELLOW),
           path(beret_shape, stroke=OUT, sw=SW)]
    els.append(group(cap, "beret"))
    els.append(group([splat(28, 30, 3.2, YELLOW, 21, drops=2), circle(-30, 32, 2.2, fill=BLUE), circle(-26, 37, 1.3, fill=BLUE)], "spots"))
    return els


def splatter_expr(e):
    els = splatter_base()
    els.append(group(blush(-26, 24, 7, 4.5) + blush(26, 24, 7, 4.5) if e.get("blush", True) else [], "cheeks"))
    ek = e["eyes"]
    els.append(group(eyes_for(ek, (-15, 3), (15, 3), 9.5, e.get("look", (0, 0))), "eyes"))
    if e.get("brows") is not None:
        lift, tilt = e["brows"]
        els.append(group(brow(-15, -11 - lift, 15, -tilt, 0.2, SW * 1.4, "#6B4A3A") + brow(15, -11 - lift, 15, tilt, 0.2, SW * 1.4, "#6B4A3A"), "brows"))
    els.append(group([circle(0, 15, 7.5, fill="#F2A47C", stroke=OUT, sw=SW), circle(-2.5, 12.5, 2.2, fill=WHITE, opacity=0.7)], "nose"))
    m = e["mouth"]
    mouth = {
        "grin": lambda: mouth_open(0, 28, 34, 12, teeth=True),
        "smile": lambda: mouth_smile(0, 30, 28, 5),
        "o": lambda: mouth_o(0, 33, 7, 8.5),
        "laugh": lambda: mouth_open(0, 27, 36, 16),
        "tongue": lambda: mouth_tongue(0, 29, 28, -0.15),
        "puff": lambda: mouth_o(12, 31, 3.2, 3.2, tongue=False),
        "wavy": lambda: mouth_wavy(0, 32, 28, 2.8),
    }[m]()
    els.append(group(mouth, "mouth"))
    els.append(group(e.get("extras", []), "extras"))
    return els


SPLATTER_FACES = [
    ("rest", dict(eyes="open", look=(0.1, 0.1), brows=(0, 5), mouth="grin")),
    ("10", dict(eyes="happy", brows=(2, 8), mouth="laugh")),
    ("20", dict(eyes="wide", brows=(7, -8), mouth="o", extras=[splat(-16, -34, 6, "#FF5865", 31, drops=2), drip(-12, -30, 3.5, 10, "#FF5865")])),
    ("30", dict(eyes="wink", brows=(1, 5), mouth="tongue")),
    ("40", dict(eyes="open", look=(0.6, -0.5), brows=(4, 2), mouth="puff", blush=False,
                extras=[ellipse(-25, 24, 11, 9, fill="#FF9B8E", opacity=0.6), ellipse(25, 24, 11, 9, fill="#FF9B8E", opacity=0.6),
                        circle(52, 18, 3.2, fill=WHITE, stroke=OUT, sw=SW * 0.7), circle(59, 12, 2.2, fill=WHITE, stroke=OUT, sw=SW * 0.7)])),
    ("50", dict(eyes="spiral", brows=None, mouth="wavy", extras=[splat(-50, -30, 3.5, YELLOW, 41, drops=1), splat(52, -40, 3, BLUE, 43, drops=1)])),
    ("60", dict(eyes="heart", brows=None, mouth="smile", extras=[floating_heart(50, -44, 6, 15), floating_heart(-52, -36, 4.5, -15)])),
    ("70", dict(eyes="squint", brows=(3, 10), mouth="laugh",
                extras=[splat(-54, -6, 4, "#FF5865", 51, drops=2), splat(56, -6, 4, YELLOW, 52, drops=2), splat(-48, 34, 3, BLUE, 53, drops=1)])),
    ("80", dict(eyes="star", brows=None, mouth="grin", extras=[sparkle(-52, -34, 6, "#FFFFFF"), sparkle(55, -28, 5, YELLOW)])),
]


# ---- Poster: a bold pop-art printmaker with a big yellow quiff ---------------------------------------

POSTER = "#F97F53"
PSW = 4.0  # the poster face has bolder, print-like outlines


def halftone(cx, cy, radius, step=4.6, dot=1.6, color=POSTER, opacity=0.75):
    dots = []
    n = int(radius / step) + 1
    for i in range(-n, n + 1):
        for j in range(-n, n + 1):
            x = cx + i * step + (step / 2 if j % 2 else 0)
            y = cy + j * step * 0.88
            d = math.hypot(x - cx, y - cy)
            if d <= radius:
                dots.append(circle(x, y, dot * (1 - 0.55 * d / radius), fill=color))
    return group(dots, opacity=opacity)


def poster_base():
    skin = "#FFCDB4"
    els = []
    els.append(group([ellipse(-40, 11, 8.5, 11, fill=skin, stroke=OUT, sw=PSW), ellipse(40, 11, 8.5, 11, fill=skin, stroke=OUT, sw=PSW)], "ears"))
    head = Path().M(-39, -10).Q(-42, 44, 0, 51).Q(42, 44, 39, -10).Q(36, -36, 0, -37).Q(-36, -36, -39, -10).Z()
    els.append(path(head, fill=skin, stroke=OUT, sw=PSW, ident="head"))
    els.append(group([halftone(-24, 24, 10), halftone(24, 24, 10)], "halftone"))
    # the quiff: a big wave of yellow hair with white print highlights
    quiff = [(-40, -2), (-44, -30), (-30, -52), (-6, -63), (24, -64), (44, -52), (40, -40), (46, -28), (40, -4),
             (34, -20), (18, -26), (-4, -24), (-22, -22), (-34, -14)]
    hair = [path(smooth(quiff, tension=0.75), fill=YELLOW, stroke=OUT, sw=PSW),
            path(Path().M(-22, -46).Q(-6, -58, 16, -56), stroke=WHITE, sw=3.2),
            path(Path().M(-30, -33).Q(-24, -40, -16, -42), stroke=WHITE, sw=3.2),
            path(Path().M(8, -42).Q(22, -46, 34, -40), stroke="#F5A623", sw=2.6)]
    els.append(group(hair, "hair"))
    # a polka-dot bow tie
    bow = [path(polygon([(0, 55), (-17, 46), (-19, 63), (0, 57)]), fill=BLUE, stroke=OUT, sw=PSW * 0.8),
           path(polygon([(0, 55), (17, 46), (19, 63), (0, 57)]), fill=BLUE, stroke=OUT, sw=PSW * 0.8),
           circle(-11, 52, 1.8, fill=WHITE), circle(-13, 59, 1.8, fill=WHITE), circle(11, 52, 1.8, fill=WHITE), circle(13, 59, 1.8, fill=WHITE),
           ellipse(0, 56, 5, 5.5, fill=BLUE, stroke=OUT, sw=PSW * 0.8)]
    els.append(group(bow, "bowtie"))
    return els


def poster_expr(e):
    els = poster_base()
    ek = e["eyes"]
    iris = "#3D7BFF"
    if ek == "shades":
        shades = [path(Path().M(-32, -5).L(-3, -5).Q(-3, 10, -16, 11).Q(-30, 11, -32, -5).Z(), fill="#2B2B35", stroke=OUT, sw=PSW),
                  path(Path().M(32, -5).L(3, -5).Q(3, 10, 16, 11).Q(30, 11, 32, -5).Z(), fill="#2B2B35", stroke=OUT, sw=PSW),
                  path(Path().M(-3, -3).Q(0, -6, 3, -3), stroke=OUT, sw=PSW),
                  path(Path().M(-32, -4).L(-40, -8), stroke=OUT, sw=PSW), path(Path().M(32, -4).L(40, -8), stroke=OUT, sw=PSW),
                  path(Path().M(-27, -1).L(-20, -1), stroke=WHITE, sw=2.4), path(Path().M(9, -1).L(16, -1), stroke=WHITE, sw=2.4)]
        els.append(group(shades, "eyes"))
    else:
        eyes = eyes_for(ek, (-15, 1), (15, 1), 10, e.get("look", (0, 0)), iris=iris)
        # a bold print line over each open eye
        if ek in ("open", "wide", "cross"):
            r = 12.5 if ek == "wide" else 10.5
            lid = [path(Path().M(x - r * 0.95, 1 - r * 0.45).Q(x, 1 - r * 1.55, x + r * 0.95, 1 - r * 0.45), stroke=OUT, sw=PSW * 1.1) for x in (-15, 15)]
            eyes = eyes + lid
        els.append(group(eyes, "eyes"))
    if e.get("brows") is not None:
        lift, tilt = e["brows"]
        els.append(group(brow(-15, -15 - lift, 15, -tilt, 0.18, 4.6) + brow(15, -15 - lift, 15, tilt, 0.18, 4.6), "brows"))
    els.append(group([path(Path().M(1, 5).Q(-4, 15, -3, 17).Q(1, 19, 5, 17), stroke=OUT, sw=PSW * 0.8)], "nose"))
    lips = "#FF3B4A"
    m = e["mouth"]
    mouth = {
        "smile": lambda: mouth_open(0, 28, 30, 9, teeth=True, tongue=False, fill=MOUTH) + [path(Path().M(-15, 28).Q(0, 31, 15, 28), stroke=lips, sw=2.0)],
        "smirk": lambda: mouth_smirk(1, 30, 24, sw=PSW),
        "o": lambda: mouth_o(0, 32, 7.5, 9.5, sw=PSW),
        "laugh": lambda: mouth_open(0, 26, 36, 16, teeth=True, sw=PSW),
        "kiss": lambda: mouth_kiss(2, 31, 7.5, sw=PSW * 0.8, color=lips),
        "tongue": lambda: mouth_tongue(0, 28, 28, 0.15, sw=PSW),
        "wavy": lambda: mouth_wavy(0, 31, 26, 3, sw=PSW),
        "grin": lambda: mouth_grin(0, 26, 34, 11, sw=PSW),
    }[m]()
    els.append(group(mouth, "mouth"))
    els.append(group(e.get("extras", []), "extras"))
    return els


def burst(cx, cy, r, color=YELLOW):
    return [path(polygon(star_points(cx, cy, r, r * 0.6, 8, -90)), fill=color, stroke=OUT, sw=PSW * 0.7)]


POSTER_FACES = [
    ("rest", dict(eyes="open", look=(0.15, 0.1), brows=(0, 4), mouth="smile")),
    ("10", dict(eyes="shades", brows=(2, 0), mouth="smirk", extras=[sparkle(-38, -14, 6, WHITE)])),
    ("20", dict(eyes="wide", brows=(8, -8), mouth="o", extras=[burst(-50, -44, 10), burst(52, -40, 8, "#FF5865")])),
    ("30", dict(eyes="wink", brows=(2, 6), mouth="smile", extras=[sparkle(48, -6, 6, YELLOW)])),
    ("40", dict(eyes="happy", brows=(3, 8), mouth="laugh")),
    ("50", dict(eyes="star", brows=None, mouth="grin", extras=[sparkle(-50, -28, 6, WHITE), sparkle(52, -22, 6, YELLOW)])),
    ("60", dict(eyes="happy", brows=(1, 4), mouth="kiss", extras=[floating_heart(26, 26, 5.5, 15, "#FF3B4A"), floating_heart(42, 12, 4, 25, "#FF3B4A")])),
    ("70", dict(eyes="wide", brows=(6, -12), mouth="wavy", extras=[sweat(-44, -18, 7)])),
    ("80", dict(eyes="cross", brows=(4, -6), mouth="tongue")),
]


# ---- Bloom: a bearded gardener in a straw hat with a flower ----------------------------------------

BLOOM = "#BCBD72"


def bloom_hat(dy=-4.0):
    straw, straw2 = "#F6D37A", "#E3B85A"
    brim = ellipse(0, -22 + dy, 63, 13, fill=straw, stroke=OUT, sw=SW)
    crown = Path().M(-33, -22 + dy).Q(-36, -60 + dy, 0, -61 + dy).Q(36, -60 + dy, 33, -22 + dy).Q(0, -16 + dy, -33, -22 + dy).Z()
    band = Path().M(-34, -22 + dy).Q(0, -16 + dy, 34, -22 + dy).L(35, -30 + dy).Q(0, -24 + dy, -35, -30 + dy).Z()
    weave = [path(Path().M(x0, -18 + dy).Q(x0 * 1.05, -14 + dy, x0 * 1.1, -13 + dy), stroke=straw2, sw=1.8) for x0 in (-48, -40, 40, 48)]
    flower = []
    for i in range(5):
        p = rot((0, -7.5), 72 * i)
        flower.append(ellipse(-20 + p[0], -30 + dy + p[1], 5, 6.5, 72 * i, fill="#FF8A5B", stroke=OUT, sw=SW * 0.75))
    flower += [circle(-20, -30 + dy, 4.5, fill=YELLOW, stroke=OUT, sw=SW * 0.75),
               path(Path().M(-12, -27 + dy).Q(-4, -34 + dy, 2, -28 + dy).Q(-5, -23 + dy, -12, -27 + dy).Z(), fill="#7EBA38", stroke=OUT, sw=SW * 0.75)]
    return group([brim] + weave + [path(crown, fill=straw, stroke=OUT, sw=SW),
                                     path(Path().M(-18, -50 + dy).Q(0, -56 + dy, 18, -50 + dy), stroke=straw2, sw=2),
                                     path(band, fill=BLOOM, stroke=OUT, sw=SW * 0.9)] + flower, "hat")


def bloom_expr(e):
    skin = "#FCD3B3"
    beard_c = "#FFFFFF"
    els = []
    els.append(group([ellipse(-40, 8, 8, 10.5, fill=skin, stroke=OUT, sw=SW), ellipse(40, 8, 8, 10.5, fill=skin, stroke=OUT, sw=SW)], "ears"))
    els.append(ellipse(0, 6, 39, 41, fill=skin, stroke=OUT, sw=SW, ident="head"))
    # a fluffy beard of little clouds
    beard = []
    for i in range(13):
        a = math.radians(8 + 164 * i / 12)
        r = 43 if i % 2 == 0 else 37
        beard.append((r * 0.98 * math.cos(a), 12 + r * 1.08 * math.sin(a)))
    beard = [(-38, 2)] + list(reversed(beard)) + [(38, 2), (28, 16), (14, 22), (0, 23), (-14, 22), (-28, 16)]
    els.append(group([path(smooth(beard, tension=0.7), fill=beard_c, stroke=OUT, sw=SW)], "beard"))
    els.append(group(blush(-23, 13, 7.5, 5) + blush(23, 13, 7.5, 5), "cheeks"))
    ek = e["eyes"]
    els.append(group(eyes_for(ek, (-14, 2), (14, 2), 8, e.get("look", (0, 0))), "eyes"))
    if e.get("brows") is not None:
        lift, tilt = e["brows"]
        bb = []
        for side in (-1, 1):
            cx, cy = side * 15, -9 - lift
            pts = [rot(p, side * tilt) for p in [(-9, 2), (-8, -3), (-3, -5), (2, -5), (7, -3), (10, 1), (4, 1.5), (-3, 2.5)]]
            bb.append(path(smooth([(cx + side * x, cy + y) for x, y in pts], tension=0.8), fill=beard_c, stroke=OUT, sw=SW * 0.8))
        els.append(group(bb, "brows"))
    m = e["mouth"]
    mouth = {
        "smile": lambda: mouth_open(0, 29, 20, 7, tongue=True),
        "laugh": lambda: mouth_open(0, 28, 26, 13),
        "o": lambda: mouth_o(0, 32, 6, 8),
        "sneeze": lambda: mouth_o(0, 32, 9, 9.5),
        "whistle": lambda: mouth_o(0, 31, 3.4, 3.8, tongue=False),
        "tongue": lambda: mouth_tongue(0, 29, 20, 0.1),
        "grin": lambda: mouth_open(0, 28, 24, 10, teeth=True, tongue=False),
    }[m]()
    els.append(group(mouth, "mouth"))
    must = []
    for side in (-1, 1):
        pts = [(0, 21), (side * 6, 17.5), (side * 14, 18), (side * 20, 22), (side * 22, 27), (side * 15, 25.5), (side * 8, 26), (0, 24)]
        must.append(path(smooth(pts, tension=0.7), fill=beard_c, stroke=OUT, sw=SW * 0.85))
    els.append(group(must, "moustache"))
    els.append(group([circle(0, 14, 7.5, fill="#F5A689", stroke=OUT, sw=SW), circle(-2.5, 11.5, 2.2, fill=WHITE, opacity=0.75)], "nose"))
    els.append(bloom_hat())
    els.append(group(e.get("extras", []), "extras"))
    return els


def pollen(cx, cy, n, seed, r=1.8):
    rng = random.Random(seed)
    return [circle(cx + rng.uniform(-9, 9), cy + rng.uniform(-7, 7), r * rng.uniform(0.7, 1.2), fill="#F7C948", stroke=OUT, sw=0.8)
            for _ in range(n)]


BLOOM_FACES = [
    ("rest", dict(eyes="open", look=(0.1, 0.15), brows=(0, 4), mouth="smile")),
    ("10", dict(eyes="happy", brows=(2, 6), mouth="laugh")),
    ("20", dict(eyes="squint", brows=(-1, -8), mouth="sneeze", extras=[pollen(-46, 20, 5, 3), pollen(48, 16, 5, 4)])),
    ("30", dict(eyes="cross", brows=(4, -6), mouth="o", extras=[butterfly(0, 5, 8)])),
    ("40", dict(eyes="wink", brows=(1, 4), mouth="grin", extras=[sparkle(50, 0, 6, YELLOW)])),
    ("50", dict(eyes="heart", brows=None, mouth="smile", extras=[floating_heart(50, -4, 5.5, 15), floating_heart(-50, 2, 4.5, -15)])),
    ("60", dict(eyes="lines", brows=(2, 4), mouth="whistle", extras=[note(50, -4, 9), note(-52, 6, 7)])),
    ("70", dict(eyes="sleep", brows=(-1, 0), mouth="o", extras=[zzz(46, -2, 8)])),
    ("80", dict(eyes="wide", brows=(4, 6), mouth="tongue", extras=[sparkle(-52, 4, 6, WHITE)])),
]


# ---- Free: a girl who draws anything at all, crayon behind her ear ---------------------------------

FREE = "#8FA8E8"


def scribble(cx, cy, s, color, seed):
    """A loose loop of crayon, as a child scribbles it."""
    rng = random.Random(seed)
    p = Path().M(cx - s, cy)
    for i in range(5):
        x = cx - s + (i + 1) * s * 0.4
        p.Q(x - s * 0.3, cy - s * rng.uniform(0.6, 1.0) * (1 if i % 2 == 0 else -1), x, cy)
    return path(p, stroke=color, sw=SW * 0.9)


def free_base():
    skin, skin2 = "#FBD3B5", "#F0B08E"
    hair_c, ribbon = "#5B3A29", "#FF5865"
    els = []
    # two bunches of hair, each tied with a ribbon
    bunches = []
    for side in (-1, 1):
        pts = [(side * 36, -30), (side * 60, -36), (side * 72, -18), (side * 68, 4), (side * 56, 10), (side * 44, -6)]
        bunches.append(path(smooth(pts, tension=0.8), fill=hair_c, stroke=OUT, sw=SW))
        bunches.append(path(polygon([(side * 38, -36), (side * 30, -46), (side * 30, -24)]), fill=ribbon, stroke=OUT, sw=SW * 0.8))
        bunches.append(path(polygon([(side * 38, -36), (side * 48, -46), (side * 48, -24)]), fill=ribbon, stroke=OUT, sw=SW * 0.8))
        bunches.append(circle(side * 38, -35, 3.6, fill=ribbon, stroke=OUT, sw=SW * 0.8))
    els.append(group(bunches, "bunches"))
    # a wax crayon tucked behind the ear
    crayon = [path(polygon(xf([(-3.4, -20), (3.4, -20), (3.4, 14), (-3.4, 14)], dx=-46, dy=4, angle=-24)), fill="#FFD23F", stroke=OUT, sw=SW * 0.8),
              path(polygon(xf([(-3.4, -20), (0, -30), (3.4, -20)], dx=-46, dy=4, angle=-24)), fill="#FFD23F", stroke=OUT, sw=SW * 0.8),
              path(polygon(xf([(-3.4, -8), (3.4, -8), (3.4, 2), (-3.4, 2)], dx=-46, dy=4, angle=-24)), fill="#E4312B", stroke=OUT, sw=SW * 0.6)]
    els.append(group(crayon, "crayon"))
    els.append(group([ellipse(-40, 10, 8, 10.5, fill=skin, stroke=OUT, sw=SW), ellipse(40, 10, 8, 10.5, fill=skin, stroke=OUT, sw=SW),
                      path(Path().M(-42, 5).Q(-37, 9, -41, 15), stroke=skin2, sw=SW * 0.8),
                      path(Path().M(42, 5).Q(37, 9, 41, 15), stroke=skin2, sw=SW * 0.8)], "ears"))
    els.append(ellipse(0, 8, 40, 43, fill=skin, stroke=OUT, sw=SW, ident="head"))
    # a round fringe, cut straight across
    fringe = Path().M(-40, -2).Q(-44, -42, 0, -40).Q(44, -42, 40, -2).Q(30, -20, 18, -14).Q(8, -24, -4, -15).Q(-18, -24, -26, -12).Q(-34, -16, -40, -2).Z()
    els.append(group([path(fringe, fill=hair_c, stroke=OUT, sw=SW)], "fringe"))
    freckles = [circle(x, y, 1.3, fill="#C98661") for x, y in ((-26, 18), (-21, 21), (-29, 23), (26, 18), (21, 21), (29, 23))]
    els.append(group(freckles, "freckles"))
    return els


def free_expr(e):
    els = free_base()
    els.append(group(blush(-24, 25, 7, 4.5) + blush(24, 25, 7, 4.5) if e.get("blush", True) else [], "cheeks"))
    els.append(group(eyes_for(e["eyes"], (-15, 4), (15, 4), 9.5, e.get("look", (0, 0))), "eyes"))
    if e.get("brows") is not None:
        lift, tilt = e["brows"]
        els.append(group(brow(-15, -9 - lift, 13, -tilt, 0.2, SW * 1.3, "#5B3A29") + brow(15, -9 - lift, 13, tilt, 0.2, SW * 1.3, "#5B3A29"), "brows"))
    els.append(group([path(Path().M(-3, 12).Q(0, 18, 4, 15), stroke=OUT, sw=SW * 0.9)], "nose"))
    mouth = {
        "smile": lambda: mouth_smile(0, 30, 26, 5),
        "grin": lambda: mouth_open(0, 28, 30, 11, teeth=True),
        "laugh": lambda: mouth_open(0, 27, 32, 15),
        "o": lambda: mouth_o(0, 32, 6.5, 8),
        "tongue": lambda: mouth_tongue(0, 29, 26, 0.18),
        "wavy": lambda: mouth_wavy(0, 32, 26, 2.6),
        "smirk": lambda: mouth_smirk(2, 30, 24),
    }[e["mouth"]]()
    els.append(group(mouth, "mouth"))
    els.append(group(e.get("extras", []), "extras"))
    return els


FREE_FACES = [
    ("rest", dict(eyes="open", look=(0.1, 0.1), brows=(0, 4), mouth="smile")),
    ("10", dict(eyes="happy", brows=(2, 6), mouth="laugh", extras=[scribble(48, -40, 10, "#4A90E2", 1)])),
    ("20", dict(eyes="wide", brows=(6, -6), mouth="o", extras=[scribble(-52, -44, 9, "#FF5865", 2)])),
    ("30", dict(eyes="wink", brows=(1, 4), mouth="tongue")),
    ("40", dict(eyes="star", brows=None, mouth="grin", extras=[sparkle(-54, -30, 6, YELLOW), sparkle(54, -30, 5, "#FFFFFF")])),
    ("50", dict(eyes="heart", brows=None, mouth="smile", extras=[floating_heart(52, -44, 6, 15), floating_heart(-54, -38, 4.5, -15)])),
    ("60", dict(eyes="spiral", brows=None, mouth="wavy", extras=[scribble(46, 40, 9, "#8CC63F", 3)])),
    ("70", dict(eyes="squint", brows=(3, 8), mouth="smirk", extras=[scribble(-50, 40, 9, "#FFD23F", 4), scribble(50, 42, 8, "#FF5865", 5)])),
    ("80", dict(eyes="sleep", brows=(0, 0), mouth="o", blush=False, extras=[zzz(44, -42, 9)])),
]


PAINTERS = [
    # key, clip class, function, faces
    ("collage", "CollageAnimation", collage_expr, COLLAGE_FACES),
    ("splatter", "SplatterAnimation", splatter_expr, SPLATTER_FACES),
    ("poster", "PosterAnimation", poster_expr, POSTER_FACES),
    ("bloom", "BloomAnimation", bloom_expr, BLOOM_FACES),
    ("free", "FreeAnimation", free_expr, FREE_FACES),
]
