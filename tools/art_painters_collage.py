"""The Collage parts: faces, eyes, noses and mouths (see art_painters.py).

Parts are drawn at the size they take on the canvas of the 1024 x 768 design (faces about 330
units tall, eyes about 170 wide), centred on the origin. Every part is one group with an id.
"""

import math
import random

from art_painters_svg import (OUT, Path, circle, ellipse, group, path, polygon, rect, ring, rot, smooth,
                              star_points)

SW = 7.0          # outline of the parts
WHITE = "#FFFFFF"
PUPIL = "#3B2F2A"
MOUTH = "#8E2F3C"
TONGUE = "#FF8C9E"
RED = "#FF4F6D"


def lobes(cx, cy, rx, ry, n, lobe, start=0.0, end=360.0, closed=True):
    """A cloud outline: n round lobes along an ellipse (hair, fur, beards)."""
    pts = []
    span = end - start
    count = n if closed else n + 1
    for i in range(count):
        a = math.radians(start + span * i / n)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    p = Path().M(*pts[0])
    for i in range(1, len(pts) + (1 if closed else 0)):
        a = pts[i - 1]
        b = pts[i % len(pts)]
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        # bulge outward from the centre
        dx, dy = mx - cx, my - cy
        d = math.hypot(dx, dy) or 1
        p.Q(mx + dx / d * lobe, my + dy / d * lobe, *b)
    return p.Z() if closed else p


# ---- faces -----------------------------------------------------------------------------------------

def face_curly():
    skin, hair, hair2 = "#FFD9BC", "#F0643C", "#D94F2B"
    back = [circle(x, y, r, fill=hair, stroke=OUT, sw=SW) for x, y, r in
            [(-112, -40, 40), (112, -40, 40), (-96, -96, 42), (96, -96, 42), (-50, -130, 44), (50, -130, 44), (0, -140, 44),
             (-122, 16, 30), (122, 16, 30)]]
    ears = [ellipse(-116, 30, 24, 30, fill=skin, stroke=OUT, sw=SW), ellipse(116, 30, 24, 30, fill=skin, stroke=OUT, sw=SW),
            path(Path().M(-120, 18).Q(-104, 30, -118, 44), stroke="#F2B28F", sw=5),
            path(Path().M(120, 18).Q(104, 30, 118, 44), stroke="#F2B28F", sw=5)]
    head = ellipse(0, 20, 112, 128, fill=skin, stroke=OUT, sw=SW)
    front = [circle(x, y, r, fill=hair, stroke=OUT, sw=SW) for x, y, r in
             [(-78, -78, 32), (-30, -96, 34), (22, -98, 34), (72, -80, 32)]]
    shine = [path(Path().M(x - r * 0.5, y - r * 0.35).Q(x, y - r * 0.75, x + r * 0.45, y - r * 0.4), stroke=hair2, sw=5)
             for x, y, r in [(-78, -78, 32), (-30, -96, 34), (22, -98, 34), (72, -80, 32)]]
    cheeks = [ellipse(-66, 60, 24, 14, fill="#FF9E9E", opacity=0.5), ellipse(66, 60, 24, 14, fill="#FF9E9E", opacity=0.5)]
    return [group(back, "hair_back"), group(ears, "ears"), head, group(cheeks, "cheeks"), group(front + shine, "curls")]


def face_afro():
    skin, hair = "#B97A50", "#3A2A22"
    puff = path(lobes(0, -38, 150, 140, 15, 24), fill=hair, stroke=OUT, sw=SW)
    ears = [ellipse(-104, 34, 20, 27, fill=skin, stroke=OUT, sw=SW), ellipse(104, 34, 20, 27, fill=skin, stroke=OUT, sw=SW),
            path(Path().M(-108, 22).Q(-94, 34, -106, 46), stroke="#9A603B", sw=5),
            path(Path().M(108, 22).Q(94, 34, 106, 46), stroke="#9A603B", sw=5)]
    head = path(Path().M(-100, -10).Q(-104, 110, 0, 142).Q(104, 110, 100, -10).Q(96, -76, 0, -80).Q(-96, -76, -100, -10).Z(),
                fill=skin, stroke=OUT, sw=SW)
    hairline = path(Path().M(-101, -6).Q(-96, -70, 0, -74).Q(96, -70, 101, -6).Q(70, -40, 0, -44).Q(-70, -40, -101, -6).Z(),
                    fill=hair, stroke=OUT, sw=SW)
    shine = [path(Path().M(-90, -120).Q(-50, -160, 0, -164), stroke="#5A4538", sw=8), circle(60, -150, 6, fill="#5A4538")]
    band = [path(Path().M(-126, -84).Q(0, -150, 126, -84), stroke=OUT, sw=SW + 16), path(Path().M(-126, -84).Q(0, -150, 126, -84), stroke="#FFD23F", sw=16)]
    cheeks = [ellipse(-62, 66, 22, 13, fill="#E0705A", opacity=0.45), ellipse(62, 66, 22, 13, fill="#E0705A", opacity=0.45)]
    return [group([puff] + shine + band, "afro"), group(ears, "ears"), head, hairline, group(cheeks, "cheeks")]


def face_robot():
    metal, metal2, dark = "#A9C1D6", "#87A3BC", "#5F7A93"
    antenna = [path(Path().M(0, -138).L(0, -178), stroke=OUT, sw=SW), circle(0, -186, 16, fill="#FF5865", stroke=OUT, sw=SW),
               circle(-5, -191, 5, fill=WHITE, opacity=0.8), rect(-26, -146, 52, 20, 6, fill=dark, stroke=OUT, sw=SW)]
    ears = [rect(-140, -20, 30, 80, 10, fill=metal2, stroke=OUT, sw=SW), rect(110, -20, 30, 80, 10, fill=metal2, stroke=OUT, sw=SW),
            rect(-152, 0, 16, 40, 6, fill=dark, stroke=OUT, sw=SW), rect(136, 0, 16, 40, 6, fill=dark, stroke=OUT, sw=SW)]
    head = rect(-115, -130, 230, 270, 44, fill=metal, stroke=OUT, sw=SW)
    panel = [rect(-92, -108, 184, 36, 14, fill=metal2, stroke=OUT, sw=5)]
    lights = [circle(x, -90, 8, fill=c, stroke=OUT, sw=4) for x, c in ((-58, "#FFD23F"), (-28, "#5CD67A"), (2, "#FF5865"))]
    grill = [path(Path().M(34, -98).L(76, -98), stroke=OUT, sw=4), path(Path().M(34, -84).L(76, -84), stroke=OUT, sw=4)]
    bolts = [circle(x, y, 7, fill=metal2, stroke=OUT, sw=4) for x, y in ((-96, 120), (96, 120), (-96, -40), (96, -40))]
    chin = [path(Path().M(-60, 122).L(60, 122), stroke=metal2, sw=6)]
    return [group(antenna, "antenna"), group(ears, "ears"), head, group(panel + lights + grill, "panel"), group(bolts + chin, "bolts")]


def face_king():
    skin, gold, gold2 = "#F4C9A2", "#FFCB3D", "#E5A92A"
    tufts = [path(lobes(-100, 10, 34, 52, 5, 12), fill="#F2F0EA", stroke=OUT, sw=SW),
             path(lobes(100, 10, 34, 52, 5, 12), fill="#F2F0EA", stroke=OUT, sw=SW)]
    ears = [ellipse(-112, 36, 20, 28, fill=skin, stroke=OUT, sw=SW), ellipse(112, 36, 20, 28, fill=skin, stroke=OUT, sw=SW)]
    head = path(Path().M(-84, -60).Q(-90, -112, 0, -116).Q(90, -112, 84, -60).Q(128, 60, 96, 118).Q(60, 164, 0, 164)
                .Q(-60, 164, -96, 118).Q(-128, 60, -84, -60).Z(), fill=skin, stroke=OUT, sw=SW)
    crown_pts = [(-86, -88), (-96, -176), (-52, -128), (0, -190), (52, -128), (96, -176), (86, -88)]
    crown = [path(polygon(crown_pts), fill=gold, stroke=OUT, sw=SW),
             path(Path().M(-88, -110).Q(0, -124, 88, -110).L(86, -86).Q(0, -100, -86, -86).Z(), fill=gold2, stroke=OUT, sw=SW * 0.8),
             circle(-96, -182, 10, fill="#FF5865", stroke=OUT, sw=5), circle(0, -198, 12, fill="#4A90E2", stroke=OUT, sw=5),
             circle(96, -182, 10, fill="#5CD67A", stroke=OUT, sw=5),
             ellipse(0, -104, 12, 9, fill="#FF5865", stroke=OUT, sw=4), ellipse(-48, -100, 9, 7, fill="#4A90E2", stroke=OUT, sw=4),
             ellipse(48, -100, 9, 7, fill="#5CD67A", stroke=OUT, sw=4),
             path(Path().M(-70, -140).L(-76, -116), stroke=WHITE, sw=6, opacity=0.7)]
    cheeks = [ellipse(-66, 70, 24, 14, fill="#FF9E9E", opacity=0.5), ellipse(66, 70, 24, 14, fill="#FF9E9E", opacity=0.5)]
    return [group(tufts, "hair"), group(ears, "ears"), head, group(cheeks, "cheeks"), group(crown, "crown")]


def face_monster():
    fur, fur2, horn = "#FF8FC8", "#F06BAF", "#FFF1C9"
    horns = [path(Path().M(-70, -96).Q(-120, -150, -96, -196).Q(-80, -150, -34, -120).Z(), fill=horn, stroke=OUT, sw=SW),
             path(Path().M(70, -96).Q(120, -150, 96, -196).Q(80, -150, 34, -120).Z(), fill=horn, stroke=OUT, sw=SW)]
    ears = [path(polygon([(-112, -10), (-168, -40), (-120, 40)]), fill=fur2, stroke=OUT, sw=SW),
            path(polygon([(112, -10), (168, -40), (120, 40)]), fill=fur2, stroke=OUT, sw=SW)]
    rng = random.Random(5)
    body_pts = ring(0, 10, 122, 140, 22, 0.06, rng)
    head = path(smooth(body_pts, tension=0.9), fill=fur, stroke=OUT, sw=SW)
    tuft = path(Path().M(-40, -118).Q(-30, -170, -8, -150).Q(0, -190, 14, -150).Q(34, -172, 40, -118).Z(), fill=fur2, stroke=OUT, sw=SW)
    spots = [circle(x, y, r, fill=fur2) for x, y, r in ((-80, -50, 12), (-92, -18, 7), (84, 90, 13), (70, 118, 7), (90, -60, 9))]
    cheeks = [ellipse(-70, 62, 24, 14, fill="#FF5C8A", opacity=0.45), ellipse(70, 62, 24, 14, fill="#FF5C8A", opacity=0.45)]
    return [group(horns, "horns"), group(ears, "ears"), head, group(spots + cheeks, "spots"), tuft]


def face_bear():
    fur, fur2, muzzle, inner = "#C98B5A", "#A86F43", "#EED1AE", "#FFB3B3"
    ears = [circle(-92, -104, 46, fill=fur, stroke=OUT, sw=SW), circle(92, -104, 46, fill=fur, stroke=OUT, sw=SW),
            circle(-92, -104, 24, fill=inner), circle(92, -104, 24, fill=inner)]
    head = ellipse(0, 12, 134, 130, fill=fur, stroke=OUT, sw=SW)
    tuft = path(Path().M(-26, -114).Q(-14, -146, 0, -118).Q(14, -150, 28, -114).Z(), fill=fur2, stroke=OUT, sw=SW * 0.8)
    snout = ellipse(0, 70, 74, 54, fill=muzzle, stroke=OUT, sw=SW * 0.8)
    cheeks = [ellipse(-92, 46, 20, 12, fill="#FF8F8F", opacity=0.45), ellipse(92, 46, 20, 12, fill="#FF8F8F", opacity=0.45)]
    return [group(ears, "ears"), head, group(cheeks, "cheeks"), snout, tuft]


def face_pigtails():
    skin, hair, hair2, bow = "#FFE0C8", "#6B3F2A", "#8A5638", "#FF5865"
    tails = []
    for s in (-1, 1):
        tails.append(path(Path().M(s * 100, -40).Q(s * 190, -20, s * 178, 70).Q(s * 170, 120, s * 196, 150)
                          .Q(s * 130, 140, s * 126, 80).Q(s * 120, 20, s * 92, 10).Z(), fill=hair, stroke=OUT, sw=SW))
        tails.append(path(Path().M(s * 150, 10).Q(s * 160, 60, s * 150, 100), stroke=hair2, sw=6))
    bows = []
    for s in (-1, 1):
        cx, cy = s * 128, -44
        bows += [path(polygon([(cx, cy), (cx - 34, cy - 26), (cx - 36, cy + 24)]), fill=bow, stroke=OUT, sw=SW * 0.8),
                 path(polygon([(cx, cy), (cx + 34, cy - 26), (cx + 36, cy + 24)]), fill=bow, stroke=OUT, sw=SW * 0.8),
                 circle(cx, cy, 11, fill=bow, stroke=OUT, sw=SW * 0.8)]
    ears = [ellipse(-108, 34, 20, 27, fill=skin, stroke=OUT, sw=SW), ellipse(108, 34, 20, 27, fill=skin, stroke=OUT, sw=SW)]
    head = ellipse(0, 20, 108, 126, fill=skin, stroke=OUT, sw=SW)
    top = path(Path().M(-112, 10).Q(-124, -118, 0, -120).Q(124, -118, 112, 10).Q(100, -40, 60, -52).Q(40, -20, 10, -50)
               .Q(-10, -20, -40, -52).Q(-80, -40, -112, 10).Z(), fill=hair, stroke=OUT, sw=SW)
    shine = [path(Path().M(-70, -86).Q(-30, -108, 20, -104), stroke=hair2, sw=8)]
    cheeks = [ellipse(-64, 66, 24, 14, fill="#FF9E9E", opacity=0.55), ellipse(64, 66, 24, 14, fill="#FF9E9E", opacity=0.55)]
    return [group(tails, "pigtails"), group(ears, "ears"), head, group(cheeks, "cheeks"), group([top] + shine, "hair"), group(bows, "bows")]


def face_alien():
    skin, skin2 = "#96DD7E", "#74C45E"
    antennae = []
    for s in (-1, 1):
        antennae += [path(Path().M(s * 34, -110).Q(s * 50, -160, s * 84, -180), stroke=OUT, sw=SW),
                     circle(s * 88, -184, 17, fill="#FFD23F", stroke=OUT, sw=SW), circle(s * 88 - 5, -189, 5, fill=WHITE, opacity=0.8)]
    fins = [path(Path().M(-100, -10).Q(-164, -30, -150, 40).Q(-120, 30, -100, 50).Z(), fill=skin2, stroke=OUT, sw=SW),
            path(Path().M(100, -10).Q(164, -30, 150, 40).Q(120, 30, 100, 50).Z(), fill=skin2, stroke=OUT, sw=SW)]
    head = path(Path().M(0, -128).Q(118, -126, 112, 10).Q(104, 150, 0, 156).Q(-104, 150, -112, 10).Q(-118, -126, 0, -128).Z(),
                fill=skin, stroke=OUT, sw=SW)
    spots = [circle(x, y, r, fill=skin2) for x, y, r in ((-50, -90, 12), (-74, -62, 7), (62, -96, 9), (80, 96, 10))]
    cheeks = [ellipse(-64, 62, 22, 13, fill="#FF9E9E", opacity=0.45), ellipse(64, 62, 22, 13, fill="#FF9E9E", opacity=0.45)]
    return [group(antennae, "antennae"), group(fins, "fins"), head, group(spots + cheeks, "spots")]


FACES = [face_curly, face_afro, face_robot, face_king, face_monster, face_bear, face_pigtails, face_alien]


# ---- eyes ------------------------------------------------------------------------------------------

def _eye(cx, cy, rx, ry, look, pr, iris=None, sw=SW):
    outer = pr * 1.5 if iris else pr
    px = cx + look[0] * max(0.0, rx - outer - 3)
    py = cy + look[1] * max(0.0, ry - outer - 3)
    els = [ellipse(cx, cy, rx, ry, fill=WHITE, stroke=OUT, sw=sw)]
    if iris:
        els.append(circle(px, py, outer, fill=iris))
    els += [circle(px, py, pr, fill=PUPIL), circle(px - pr * 0.35, py - pr * 0.4, pr * 0.38, fill=WHITE)]
    return els


def eyes_round():
    return [_eye(-42, 0, 30, 36, (0.2, 0.15), 14), _eye(42, 0, 30, 36, (0.2, 0.15), 14)]


def eyes_googly():
    return [_eye(-44, 0, 36, 36, (-0.8, 0.6), 15), _eye(46, -4, 28, 28, (0.7, -0.7), 12)]


def eyes_lashes():
    els = []
    for s in (-1, 1):
        cx = s * 42
        els += _eye(cx, 4, 28, 32, (0, 0.2), 11, iris="#5AA9E6")
        for ang in (-40, -10, 20):
            a = ang * s
            x0, y0 = rot((0, -31), a)
            x1, y1 = rot((0, -50), a + s * 8)
            els.append(path(Path().M(cx + x0, 4 + y0).L(cx + x1, 4 + y1), stroke=OUT, sw=6))
    return els


def eyes_happy():
    els = []
    for s in (-1, 1):
        cx = s * 44
        els.append(path(Path().M(cx - 28, 10).Q(cx, -34, cx + 28, 10), stroke=OUT, sw=11))
        els.append(path(Path().M(cx - 24, -40).Q(cx, -52, cx + 24, -42), stroke=OUT, sw=8))
    return els


def eyes_glasses():
    frame = "#FF5865"
    els = []
    for s in (-1, 1):
        cx = s * 48
        els += [circle(cx, 0, 40, fill="#E8F6FF", stroke=OUT, sw=SW + 9),
                circle(cx, 0, 40, stroke=frame, sw=9)]
        els += [circle(cx, 4, 13, fill=PUPIL), circle(cx - 4, -1, 5, fill=WHITE)]
        els.append(path(Path().M(cx - 22, -18).Q(cx - 14, -26, cx - 4, -27), stroke=WHITE, sw=5))
    els += [path(Path().M(-10, -6).Q(0, -16, 10, -6), stroke=OUT, sw=SW + 7), path(Path().M(-10, -6).Q(0, -16, 10, -6), stroke=frame, sw=7)]
    return els


def eyes_grumpy():
    els = []
    for s in (-1, 1):
        cx = s * 42
        # a lowered lid cuts the top of each eye
        p = Path().M(cx - 30, -6 * s - 4).L(cx + 30, 6 * s - 4).Q(cx + 32, 34, cx, 36).Q(cx - 32, 34, cx - 30, -6 * s - 4).Z()
        els += [path(p, fill=WHITE, stroke=OUT, sw=SW), circle(cx, 16, 12, fill=PUPIL), circle(cx - 4, 12, 4.5, fill=WHITE)]
        els.append(path(Path().M(cx - 32, -26 * 1 - 12 * s).L(cx + 32, -26 + 12 * s), stroke=OUT, sw=12))
    return els


def eyes_wonky():
    return [_eye(-40, 2, 40, 44, (0.3, 0.1), 18), _eye(50, -8, 20, 22, (-0.2, 0.2), 9),
            path(Path().M(-72, -56).Q(-40, -72, -8, -56), stroke=OUT, sw=9), path(Path().M(34, -44).Q(52, -54, 68, -40), stroke=OUT, sw=8)]


def eyes_stars():
    frame, lens = "#FF8FC8", "#3B3556"
    els = []
    for s in (-1, 1):
        cx = s * 50
        outer = star_points(cx, 0, 50, 27, 5, -90)
        inner = star_points(cx, 2, 34, 17, 5, -90)
        els += [path(smooth(outer, tension=0.35), fill=frame, stroke=OUT, sw=SW), path(smooth(inner, tension=0.35), fill=lens),
                path(Path().M(cx - 10, -12).L(cx - 2, -18), stroke=WHITE, sw=6)]
    els.append(path(Path().M(-16, -4).Q(0, -12, 16, -4), stroke=OUT, sw=SW + 6))
    els.append(path(Path().M(-16, -4).Q(0, -12, 16, -4), stroke=frame, sw=6))
    return els


EYES = [eyes_round, eyes_googly, eyes_lashes, eyes_happy, eyes_glasses, eyes_grumpy, eyes_wonky, eyes_stars]


# ---- noses -----------------------------------------------------------------------------------------

def nose_clown():
    return [circle(0, 0, 30, fill="#FF4B4B", stroke=OUT, sw=SW), ellipse(-10, -11, 9, 6, -30, fill=WHITE, opacity=0.85)]


def nose_triangle():
    return [path(polygon([(-4, -40), (-30, 30), (30, 26)]), fill="#FF9F43", stroke=OUT, sw=SW),
            path(Path().M(-8, -22).L(-18, 12), stroke="#FFC787", sw=6)]


def nose_potato():
    p = Path().M(-14, -44).Q(-4, -50, 6, -44).Q(14, -20, 22, -4).Q(48, 0, 44, 24).Q(40, 46, 12, 40).Q(0, 50, -14, 40) \
        .Q(-42, 46, -46, 22).Q(-48, 0, -22, -4).Q(-20, -22, -14, -44).Z()
    return [path(p, fill="#F3A985", stroke=OUT, sw=SW), ellipse(-16, 30, 7, 5, fill=OUT), ellipse(16, 30, 7, 5, fill=OUT),
            ellipse(-26, 10, 8, 5, -30, fill=WHITE, opacity=0.6)]


def nose_pig():
    return [ellipse(0, 0, 44, 32, fill="#FFA7C4", stroke=OUT, sw=SW), ellipse(-14, 2, 8, 13, fill="#B84C72"),
            ellipse(14, 2, 8, 13, fill="#B84C72"), ellipse(-26, -14, 10, 5, -20, fill=WHITE, opacity=0.6)]


def nose_carrot():
    cone = Path().M(-24, -18).Q(30, 0, 96, 34).Q(40, 24, -18, 20).Q(-34, 0, -24, -18).Z()
    lines = [path(Path().M(x, y0).Q(x + 4, (y0 + y1) / 2, x + 2, y1), stroke="#D9671E", sw=4) for x, y0, y1 in ((12, -7, 18), (40, 4, 24), (62, 14, 28))]
    leaves = [path(Path().M(-22, -2).Q(-58, -40, -42, -50).Q(-30, -30, -22, -2).Z(), fill="#5CB85C", stroke=OUT, sw=5),
              path(Path().M(-22, -2).Q(-64, -6, -66, -22).Q(-44, -22, -22, -2).Z(), fill="#5CB85C", stroke=OUT, sw=5)]
    return [leaves, path(cone, fill="#FF8C2E", stroke=OUT, sw=SW), lines]


def nose_cat():
    els = []
    for s in (-1, 1):
        for dy, ang in ((-8, -8), (6, 0), (20, 10)):
            els.append(path(Path().M(s * 30, dy).Q(s * 60, dy - 4 + ang * 0.3, s * 92, dy + ang), stroke=OUT, sw=5))
    els.append(path(Path().M(-24, -16).Q(0, -22, 24, -16).Q(20, 2, 0, 14).Q(-20, 2, -24, -16).Z(), fill="#FF8FB1", stroke=OUT, sw=SW))
    els.append(ellipse(-8, -10, 6, 3.5, fill=WHITE, opacity=0.7))
    return els


def nose_long():
    p = Path().M(-16, -58).Q(-6, -62, 4, -56).Q(14, -10, 52, 24).Q(70, 44, 48, 54).Q(26, 60, 8, 48).Q(-10, 40, -24, 46) \
        .Q(-38, 40, -28, 24).Q(-10, -6, -16, -58).Z()
    return [path(p, fill="#F5B58F", stroke=OUT, sw=SW), ellipse(-4, 44, 6, 4, fill=OUT),
            path(Path().M(18, 4).Q(32, 20, 44, 30), stroke=WHITE, sw=5, opacity=0.6)]


def nose_button():
    rng = random.Random(4)
    freckles = []
    for s in (-1, 1):
        for _ in range(5):
            freckles.append(circle(s * rng.uniform(34, 64), rng.uniform(-8, 16), rng.uniform(3.2, 5), fill="#C9805A"))
    return [freckles, circle(0, 0, 17, fill="#F7B08F", stroke=OUT, sw=SW), circle(-5, -6, 5, fill=WHITE, opacity=0.7)]


NOSES = [nose_clown, nose_triangle, nose_potato, nose_pig, nose_carrot, nose_cat, nose_long, nose_button]


# ---- mouths ----------------------------------------------------------------------------------------

def _quad(p0, c, p1, t):
    return ((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * c[0] + t * t * p1[0],
            (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * c[1] + t * t * p1[1])


def open_mouth(w, h, teeth=True, tongue=True, top_bend=0.1):
    L, R = (-w / 2, -h / 2), (w / 2, -h / 2)
    top_c = (0, -h / 2 + h * top_bend * 2)
    bot_c = (0, -h / 2 + h * 2)
    outer = Path().M(*L).Q(*top_c, *R).Q(*bot_c, *L).Z()
    els = [path(outer, fill=MOUTH, stroke=OUT, sw=SW)]
    if teeth:
        pts = [_quad(L, top_c, R, t) for t in (0.12, 0.3, 0.5, 0.7, 0.88)]
        p = Path().M(*pts[0])
        for pt in pts[1:]:
            p.L(*pt)
        p.L(pts[-1][0] * 0.96, pts[-1][1] + h * 0.24).Q(0, pts[2][1] + h * 0.3, pts[0][0] * 0.96, pts[0][1] + h * 0.24)
        els.append(path(p.Z(), fill=WHITE))
    if tongue:
        a = _quad(R, bot_c, L, 0.22)
        p = Path().M(*a)
        for t in (0.3, 0.4, 0.5, 0.6, 0.7, 0.78):
            p.L(*_quad(R, bot_c, L, t))
        p.Q(0, -h / 2 + h * 0.55, *a)
        els.append(path(p.Z(), fill=TONGUE))
    els.append(path(outer, stroke=OUT, sw=SW))
    return els


def mouth_bigsmile():
    return open_mouth(140, 62)


def mouth_laugh():
    return open_mouth(110, 84, teeth=False, top_bend=0.0)


def mouth_o():
    return [ellipse(0, 0, 30, 38, fill=MOUTH, stroke=OUT, sw=SW), ellipse(0, 18, 18, 12, fill=TONGUE),
            ellipse(0, 0, 30, 38, stroke=OUT, sw=SW)]


def mouth_tongue():
    tongue = Path().M(-10, -6).L(-10, 24).Q(-10, 58, 18, 58).Q(46, 58, 46, 24).L(46, -6).Z()
    return [path(tongue, fill=TONGUE, stroke=OUT, sw=SW), path(Path().M(18, 4).L(18, 34), stroke="#E0607A", sw=5),
            path(Path().M(-58, -18).Q(0, 22, 58, -18), stroke=OUT, sw=9)]


def mouth_moustache():
    hair = "#6B3F2A"
    must = []
    for s in (-1, 1):
        pts = [(0, -24), (s * 24, -34), (s * 54, -30), (s * 74, -14), (s * 96, -26), (s * 92, -4), (s * 70, 6), (s * 40, -2), (s * 16, -4), (0, -10)]
        must.append(path(smooth(pts, tension=0.7), fill=hair, stroke=OUT, sw=SW))
    smile = path(Path().M(-36, 12).Q(0, 40, 36, 12), stroke=OUT, sw=8)
    return [smile] + must + [path(Path().M(-40, -24).Q(-24, -30, -10, -22), stroke="#8A5638", sw=5)]


def mouth_bucktooth():
    smile = Path().M(-60, -16).Q(0, 28, 60, -16).Q(0, 10, -60, -16).Z()
    return [path(smile, fill=MOUTH, stroke=OUT, sw=SW),
            rect(-20, -4, 20, 30, 5, fill=WHITE, stroke=OUT, sw=5), rect(0, -4, 20, 30, 5, fill=WHITE, stroke=OUT, sw=5),
            path(Path().M(-60, -16).Q(0, 10, 60, -16), stroke=OUT, sw=SW)]


def mouth_wavy():
    """A wobbly closed mouth: a wavy band."""
    top, bottom = [], []
    n = 30
    for i in range(n + 1):
        t = i / n
        x = -60 + 120 * t
        y = 12 * math.sin(t * 2 * 2 * math.pi)
        top.append((x, y - 5))
        bottom.append((x, y + 5))
    band = polygon(top + list(reversed(bottom)))
    return [path(band, fill=OUT, stroke=OUT, sw=5)]


def mouth_lips():
    lips = "#FF4F6D"
    top = Path().M(-58, 0).Q(-40, -30, -16, -26).Q(-6, -24, 0, -16).Q(6, -24, 16, -26).Q(40, -30, 58, 0).Q(0, -6, -58, 0).Z()
    bottom = Path().M(-58, 0).Q(0, -6, 58, 0).Q(40, 36, 0, 36).Q(-40, 36, -58, 0).Z()
    return [path(top, fill=lips, stroke=OUT, sw=SW), path(bottom, fill="#FF6B84", stroke=OUT, sw=SW),
            ellipse(-8, 18, 14, 6, fill=WHITE, opacity=0.5)]


MOUTHS = [mouth_bigsmile, mouth_laugh, mouth_o, mouth_tongue, mouth_moustache, mouth_bucktooth, mouth_wavy, mouth_lips]

KINDS = [
    # palette class, part prefix, drawings, folder, grid columns
    ("CollageFaces", "CollageFaces_", FACES, "faces", 2),
    ("CollageEyes", "CollageEyes_", EYES, "eyes", 1),
    ("CollageNoses", "CollageNoses_", NOSES, "noses", 2),
    ("CollageMouths", "CollageMouths_", MOUTHS, "mouths", 1),
]
