"""The intro, the four home tiles and the information pages.

Animated parts are drawn centred on their own origin, so that the timeline can grow, turn and
move them around that point. Timelines are sampled from functions of the frame number: a keyframe
every few frames, with a linear tween between keyframes.
"""

import math

from art_library_svg import (BLOOM, Box, COLLAGE, FREE, GREEN, INK, OUT, PAPER, POSTER, PURPLE, SHADE, SKY, SOFT,
                             SPLATTER, STAGE, SUN, WHITE, blob_d, circle, path, petals_d, rect, rounded_poly,
                             star_d, text_shape, txt)

ART = "art/scenes"


# ---- easing and timelines ------------------------------------------------------------------------

def clamp01(t):
    return max(0.0, min(1.0, t))


def ease_out(t):
    t = clamp01(t)
    return 1 - (1 - t) ** 3


def ease_out_back(t, s=1.9):
    t = clamp01(t) - 1
    return t * t * ((s + 1) * t + s) + 1


def span(t, start, length):
    """Progress of t through [start, start + length], from 0 to 1."""
    return clamp01((t - start) / length)


def placed(base, **p):
    out = dict(base)
    for k, v in p.items():
        if v is None:
            continue
        v = round(v, 3)
        defaults = {"x": 0, "y": 0, "scaleX": 1, "scaleY": 1, "rotation": 0, "alpha": 1}
        if v != defaults.get(k):
            out[k] = v
    return out


def sampled(parts, pose, t0, t1, every):
    """Keyframes from t0 to t1 (inclusive) every `every` frames; pose(name, t) gives a placing."""
    frames = []
    t = t0
    while t <= t1:
        hold = min(every, t1 - t + 1)
        children = [placed(base, **pose(name, t)) for name, base in parts]
        frame = {"hold": hold, "children": children}
        if hold > 1:
            frame["tween"] = "linear"
        frames.append(frame)
        t += hold
    return frames


# ---- the intro -----------------------------------------------------------------------------------

INTRO_END = 120  # frames of animation from frame 2; the label "end_intro" follows them


def intro(w):
    bg = w.svg(f"{ART}/intro/background.svg", Box(0, 0, 1024, 768), [
        rect(0, 0, 1024, 768, fill=PAPER),
        circle(60, 70, 120, fill=COLLAGE, opacity=0.12), circle(980, 110, 150, fill=SPLATTER, opacity=0.16),
        circle(930, 720, 130, fill=POSTER, opacity=0.12), circle(90, 700, 110, fill=BLOOM, opacity=0.18),
    ], "IntroOrvane background")
    colours = [COLLAGE, POSTER, SPLATTER, BLOOM]
    parts = []
    for i, c in enumerate(colours):
        splat = w.svg(f"{ART}/intro/splat_{i + 1}.svg", Box(-80, -80, 160, 160), [
            path(blob_d(0, 0, 50, lobes=6 + i % 2, depth=0.25, phase=i * 0.7, seed=i + 3), fill=c, stroke=OUT, sw=4),
            circle(-16, -14, 9, fill=WHITE, opacity=0.45)], f"IntroOrvane splat {i + 1}")
        parts.append((f"splat{i + 1}", splat))
    letters = [("O", 112, COLLAGE), ("r", 64, POSTER), ("v", 84, SUN), ("a", 86, SPLATTER), ("n", 90, SKY),
               ("e", 84, BLOOM)]
    x = -sum(adv for _, adv, _ in letters) / 2
    glyphs = []
    for i, (ch, adv, colour) in enumerate(letters):
        cx = x + adv / 2
        rot = (-5, 4, -3, 5, -4, 3)[i]
        # Grown by 15.3: the outline 30.6 wide these letters have always shown (drawn as text, their
        # stroke of 18 was scaled with the font's size, 170 / 100).
        glyphs.append(text_shape(cx, 56, ch, 170, OUT, rotate=rot, grow=15.3))
        glyphs.append(text_shape(cx, 56, ch, 170, colour, rotate=rot))
        x += adv
    word = w.svg(f"{ART}/intro/wordmark.svg", Box(-320, -110, 640, 220), glyphs, "IntroOrvane wordmark")
    parts.append(("word", word))
    swoosh = w.svg(f"{ART}/intro/swoosh.svg", Box(0, -30, 560, 60), [
        path("M10 8 C150 -18 360 -20 550 -6 C512 4 500 14 536 20 C360 14 170 18 16 26 C0 24 -2 10 10 8 Z",
             fill=SUN, stroke=OUT, sw=4)], "IntroOrvane brush stroke")
    parts.append(("swoosh", swoosh))
    sub = w.svg(f"{ART}/intro/presents.svg", Box(-180, -36, 360, 72), [
        text_shape(0, 20, "presenta", 56, SOFT, weight="normal")], "IntroOrvane presents")
    parts.append(("presents", sub))
    sparkles = []
    for i in range(3):
        s = w.svg(f"{ART}/intro/sparkle_{i + 1}.svg", Box(-24, -24, 48, 48), [
            path(star_d(0, 0, 22, 7, points=4), fill=[SUN, SKY, COLLAGE][i], stroke=OUT, sw=2.5)],
            f"IntroOrvane sparkle {i + 1}")
        sparkles.append((f"sparkle{i + 1}", s))
    parts += sparkles
    splat_pos = [(292, 214), (426, 172), (598, 172), (732, 214)]
    spark_pos = [(206, 430), (838, 300), (770, 560)]

    def pose(name, t):
        if name.startswith("splat"):
            i = int(name[-1]) - 1
            x, y = splat_pos[i]
            p = ease_out_back(span(t, 4 + i * 7, 12))
            fall = 1 - ease_out(span(t, 4 + i * 7, 8))
            return {"x": x, "y": y - 120 * fall, "scaleX": 0.2 + 0.8 * p, "scaleY": 0.2 + 0.8 * p,
                    "rotation": -20 + 20 * p + i * 5, "alpha": min(1.0, span(t, 4 + i * 7, 3) * 1.0)}
        if name == "word":
            p = ease_out_back(span(t, 34, 16), 2.2)
            return {"x": 512, "y": 350, "scaleX": 0.3 + 0.7 * p, "scaleY": 0.3 + 0.7 * p,
                    "alpha": span(t, 34, 6)}
        if name == "swoosh":
            p = ease_out(span(t, 50, 16))
            return {"x": 232, "y": 480, "scaleX": max(0.001, p), "alpha": 1.0 if t >= 50 else 0.0}
        if name == "presents":
            p = ease_out(span(t, 64, 16))
            return {"x": 512, "y": 566 + 20 * (1 - p), "alpha": p}
        i = int(name[-1]) - 1
        x, y = spark_pos[i]
        start = 78 + i * 8
        grow = 1.6 * ease_out_back(span(t, start, 10))
        shrink = 1 - 0.3 * span(t, start + 10, 10)
        return {"x": x, "y": y, "scaleX": grow * shrink, "scaleY": grow * shrink, "rotation": 45 * span(t, start, 30),
                "alpha": 1.0 if t >= start else 0.0}

    rest = {"children": [bg] + [placed(base, **pose(name, -1)) for name, base in parts]}
    frames = [rest]
    anim = sampled(parts, pose, 0, INTRO_END - 1, 4)
    for f in anim:
        f["children"] = [bg] + f["children"]
    frames += anim
    last = {"label": "end_intro", "stop": True,
            "children": [bg] + [placed(base, **pose(name, INTRO_END)) for name, base in parts]}
    frames.append(last)
    return {"kind": "clip", "frames": frames}


# ---- home tiles ----------------------------------------------------------------------------------

TILE_W, TILE_H = 512, 354
# A tile wider than the tablet's (a phone's) shows more of the background at both sides, never an
# edge of it: it reaches this far beyond the tile's own box, and the app cuts it at the tile.
TILE_BLEED = 114


def tile_background(w, key, colour):
    shade = SHADE[colour]
    return w.svg(f"{ART}/tiles/{key}_background.svg", Box(-TILE_BLEED, 0, TILE_W + 2 * TILE_BLEED, TILE_H), [
        circle(70, 60, 90, fill=WHITE, opacity=0.12), circle(470, 300, 120, fill=shade, opacity=0.25),
        circle(440, 40, 30, fill=WHITE, opacity=0.15),
        rect(-TILE_BLEED, TILE_H - 70, TILE_W + 2 * TILE_BLEED, 70, fill=shade, opacity=0.35),
    ], f"{key.capitalize()} tile background", name="background")


def caption(value):
    # Tall enough for the descenders of the children's font (a p, a j) at this size.
    return txt([0, TILE_H - 62, TILE_W, 60], value, size=38, color=WHITE, bold=True, name="text")


def tile_clip(parts, pose, length):
    """Rests on frame 1, then plays `length` frames once and stops on the last."""
    frames = [{"children": [placed(base, **pose(name, 0)) for name, base in parts]}]
    frames += sampled(parts, pose, 1, length - 1, 3)
    frames.append({"stop": True, "children": [placed(base, **pose(name, length)) for name, base in parts]})
    return {"kind": "clip", "frames": frames}


def collage_tile(w):
    def part(name, box, shapes):
        return name, w.svg(f"{ART}/tiles/collage_{name}.svg", box, shapes, f"Collage tile {name}")

    parts = [
        part("hair", Box(-120, -60, 240, 120), [path(
            "M-104 40 L-92 -20 L-62 4 L-46 -46 L-16 -6 L6 -54 L26 -8 L54 -44 L66 6 L98 -22 L104 40 Z",
            fill=SUN, stroke=OUT, sw=4)]),
        part("head", Box(-110, -120, 220, 240), [
            path(rounded_poly([(-92, -96), (84, -104), (98, 70), (10, 112), (-86, 84)], 30), fill="#FFD9B8",
                 stroke=OUT, sw=4),
            path("M-90 -22 Q-122 -16 -112 12 Q-106 30 -88 24 Z", fill="#FFD9B8", stroke=OUT, sw=4),
            path("M95 -18 Q124 -12 116 16 Q110 32 96 28 Z", fill="#FFD9B8", stroke=OUT, sw=4),
            circle(-52, 46, 16, fill=COLLAGE, opacity=0.35), circle(56, 42, 16, fill=COLLAGE, opacity=0.35)]),
        part("eyeLeft", Box(-40, -40, 80, 80), [
            circle(0, 0, 30, fill=WHITE, stroke=OUT, sw=4), circle(4, 4, 15, fill=SKY, stroke=OUT, sw=3),
            circle(6, 6, 7, fill=OUT), circle(0, -2, 3.5, fill=WHITE)]),
        part("eyeRight", Box(-50, -32, 100, 64), [
            path("M-42 0 Q0 -40 42 0 Q0 34 -42 0 Z", fill=WHITE, stroke=OUT, sw=4),
            circle(-2, 0, 14, fill=GREEN, stroke=OUT, sw=3), circle(-2, 0, 6.5, fill=OUT),
            circle(-7, -5, 3.5, fill=WHITE)]),
        part("nose", Box(-36, -44, 72, 88), [
            path(rounded_poly([(0, -38), (28, 34), (-26, 30)], 8), fill=POSTER, stroke=OUT, sw=4)]),
        part("mouth", Box(-56, -30, 112, 60), [
            path("M-48 -6 Q-24 -22 0 -12 Q24 -22 48 -6 Q30 26 0 26 Q-30 26 -48 -6 Z", fill=COLLAGE, stroke=OUT,
                 sw=4),
            path("M-34 -4 Q0 6 34 -4", stroke=OUT, sw=3)]),
    ]
    spots = {"hair": (256, 58), "head": (256, 140), "eyeLeft": (210, 116), "eyeRight": (306, 110),
             "nose": (262, 160), "mouth": (258, 214)}

    def pose(name, t):
        x, y = spots[name]
        if name in ("eyeLeft", "eyeRight"):
            k = 1 + 0.35 * math.sin(math.pi * span(t, 2 if name == "eyeLeft" else 6, 10))
            return {"x": x, "y": y, "scaleX": k, "scaleY": k}
        if name == "nose":
            return {"x": x, "y": y, "rotation": 18 * math.sin(math.pi * 2 * span(t, 4, 14))}
        if name == "mouth":
            k = 1 + 0.3 * math.sin(math.pi * span(t, 8, 10))
            return {"x": x, "y": y, "scaleX": k, "scaleY": 2 - k}
        if name == "hair":
            return {"x": x, "y": y - 14 * math.sin(math.pi * span(t, 1, 10))}
        return {"x": x, "y": y, "rotation": 4 * math.sin(math.pi * 2 * span(t, 1, 18))}

    return tile_entry(w, "collage", COLLAGE, parts, pose, 18, "Caras locas")


def tile_entry(w, key, colour, parts, pose, length, caption_text):
    cls = key.capitalize()
    anim_name = f"{cls}TileAnimation"
    anim = tile_clip(parts, pose, length)
    return {
        anim_name: anim,
        cls: {"kind": "clip", "children": [
            tile_background(w, key, colour),
            {"class": anim_name, "name": "animation"},
            caption(caption_text),
        ]},
    }


def splatter_tile(w):
    canvas = w.svg(f"{ART}/tiles/splatter_canvas.svg", Box(-150, -110, 300, 220), [
        rect(-140, -96, 280, 196, 10, fill="#000000", opacity=0.15),
        rect(-144, -104, 280, 196, 10, fill="#EAE4D6", stroke=OUT, sw=4),
        path("M-120 -60 C-60 -90 -20 20 40 -30 C80 -64 110 -20 120 10", stroke=STAGE, sw=5),
        path("M-110 60 C-60 10 0 70 60 30 C90 10 110 40 116 66", stroke=COLLAGE, sw=6),
        path("M-90 -80 C-40 0 20 -70 100 70", stroke=SKY, sw=4),
    ], "Splatter tile canvas")
    parts = [("canvas", canvas)]
    colours = [POSTER, SUN, GREEN, COLLAGE, SKY]
    spots = [(170, 96), (330, 80), (250, 176), (360, 196), (150, 210)]
    for i, c in enumerate(colours):
        s = w.svg(f"{ART}/tiles/splatter_splat_{i + 1}.svg", Box(-50, -50, 100, 100), [
            path(blob_d(0, 0, 26 + (i % 3) * 4, lobes=7, depth=0.28, phase=i), fill=c, stroke=OUT, sw=3),
            circle(34 - i * 4, -20 + i * 6, 6, fill=c, stroke=OUT, sw=2.5),
            circle(-30, 28 - i * 5, 4.5, fill=c, stroke=OUT, sw=2)], f"Splatter tile splat {i + 1}")
        parts.append((f"splat{i + 1}", s))

    def pose(name, t):
        if name == "canvas":
            return {"x": 256, "y": 150, "rotation": -3 + 2 * math.sin(math.pi * span(t, 0, 18))}
        i = int(name[-1]) - 1
        x, y = spots[i]
        start = 1 + i * 3
        k = 1 + 0.45 * math.sin(math.pi * span(t, start, 8))
        return {"x": x, "y": y, "scaleX": k, "scaleY": k, "rotation": 30 * span(t, start, 8)}

    return tile_entry(w, "splatter", SPLATTER, parts, pose, 18, "Salpica pintura")


def poster_tile(w):
    def face(bg, skin, hair):
        return [rect(-50, -50, 100, 100, 8, fill=bg, stroke=OUT, sw=4),
                circle(0, -8, 30, fill=hair), circle(0, 6, 24, fill=skin, stroke=OUT, sw=3),
                circle(-9, 2, 3.5, fill=OUT), circle(9, 2, 3.5, fill=OUT),
                path("M-10 14 Q0 22 10 14", stroke=OUT, sw=3)]

    quads = [(SUN, COLLAGE, SKY), (SKY, SUN, POSTER), (GREEN, POSTER, PURPLE), (COLLAGE, SKY, SUN)]
    parts = []
    for i, (bg, skin, hair) in enumerate(quads):
        parts.append((f"print{i + 1}", w.svg(f"{ART}/tiles/poster_print_{i + 1}.svg", Box(-54, -54, 108, 108),
                                             face(bg, skin, hair), f"Poster tile print {i + 1}")))
    camera = w.svg(f"{ART}/tiles/poster_camera.svg", Box(-70, -56, 140, 112), [
        path(rounded_poly([(-24, -34), (-14, -48), (14, -48), (24, -34)], 5), fill=STAGE, stroke=OUT, sw=4),
        rect(-62, -36, 124, 84, 16, fill="#6A5C54", stroke=OUT, sw=4),
        circle(0, 6, 30, fill=WHITE, stroke=OUT, sw=4), circle(0, 6, 19, fill=SKY, stroke=OUT, sw=3),
        circle(-7, -1, 6, fill=WHITE), rect(34, -28, 18, 10, 3, fill=SUN, stroke=OUT, sw=2.5)],
        "Poster tile camera")
    flash = w.svg(f"{ART}/tiles/poster_flash.svg", Box(-60, -60, 120, 120), [
        path(star_d(0, 0, 56, 18, points=8), fill=WHITE)], "Poster tile flash")
    parts += [("camera", camera), ("flash", flash)]
    spots = {"print1": (196, 92), "print2": (306, 92), "print3": (196, 202), "print4": (306, 202),
             "camera": (392, 196), "flash": (424, 150)}

    def pose(name, t):
        x, y = spots[name]
        if name == "flash":
            k = math.sin(math.pi * span(t, 1, 6))
            return {"x": x, "y": y, "scaleX": 0.2 + k, "scaleY": 0.2 + k, "alpha": k}
        if name == "camera":
            return {"x": x, "y": y - 10 * math.sin(math.pi * span(t, 0, 6)), "rotation": -8}
        i = int(name[-1]) - 1
        k = 1 + 0.16 * math.sin(math.pi * span(t, 6 + i * 2, 7))
        return {"x": x, "y": y, "scaleX": k, "scaleY": k, "rotation": [-4, 3, 2, -3][i]}

    return tile_entry(w, "poster", POSTER, parts, pose, 18, "Pinta tu foto")


def bloom_tile(w):
    vase = w.svg(f"{ART}/tiles/bloom_vase.svg", Box(-70, -70, 140, 140), [
        path("M-30 -64 H30 Q26 -40 46 -14 Q66 14 52 44 Q38 64 0 64 Q-38 64 -52 44 Q-66 14 -46 -14 Q-26 -40 -30 -64 Z",
             fill=SKY, stroke=OUT, sw=4),
        path("M-34 6 Q0 22 34 6", stroke=WHITE, sw=5, opacity=0.6),
        rect(-36, -70, 72, 12, 6, fill=SHADE[SKY], stroke=OUT, sw=3.5)], "Bloom tile vase")
    stems = w.svg(f"{ART}/tiles/bloom_stems.svg", Box(-120, -130, 240, 150), [
        path("M0 14 C-10 -40 -60 -70 -84 -104", stroke=GREEN, sw=7),
        path("M0 14 C2 -40 0 -80 4 -120", stroke=GREEN, sw=7),
        path("M0 14 C14 -40 60 -60 86 -96", stroke=GREEN, sw=7),
        path("M-40 -54 Q-70 -60 -74 -40 Q-50 -36 -40 -54 Z", fill=GREEN, stroke=OUT, sw=3),
        path("M40 -44 Q70 -60 80 -40 Q56 -30 40 -44 Z", fill=GREEN, stroke=OUT, sw=3)], "Bloom tile stems")
    flowers = [
        ("flower1", [path(petals_d(0, 0, 8, 34, 11, inner=6), fill=COLLAGE, stroke=OUT, sw=3),
                     circle(0, 0, 13, fill=SUN, stroke=OUT, sw=3)]),
        ("flower2", [path(petals_d(0, 0, 6, 36, 15, inner=4, phase=0.3), fill=SUN, stroke=OUT, sw=3),
                     circle(0, 0, 14, fill=POSTER, stroke=OUT, sw=3)]),
        ("flower3", [path(petals_d(0, 0, 10, 30, 8, inner=8, phase=0.1), fill=WHITE, stroke=OUT, sw=3),
                     circle(0, 0, 12, fill=SUN, stroke=OUT, sw=3)]),
    ]
    parts = [("stems", stems)]
    for name, shapes in flowers:
        parts.append((name, w.svg(f"{ART}/tiles/bloom_{name}.svg", Box(-48, -48, 96, 96), shapes,
                                  f"Bloom tile {name}")))
    parts.append(("vase", vase))
    spots = {"stems": (256, 174), "flower1": (172, 72), "flower2": (260, 52), "flower3": (342, 80),
             "vase": (256, 222)}

    def pose(name, t):
        x, y = spots[name]
        if name.startswith("flower"):
            i = int(name[-1]) - 1
            k = 1 + 0.3 * math.sin(math.pi * span(t, 1 + i * 3, 9))
            return {"x": x, "y": y, "scaleX": k, "scaleY": k, "rotation": 40 * span(t, 1 + i * 3, 12)}
        if name == "vase":
            return {"x": x, "y": y, "rotation": 4 * math.sin(math.pi * 2 * span(t, 0, 12))}
        return {"x": x, "y": y}

    return tile_entry(w, "bloom", BLOOM, parts, pose, 18, "Planta flores")


def free_tile(w):
    sheet = w.svg(f"{ART}/tiles/free_sheet.svg", Box(-150, -110, 300, 220), [
        rect(-136, -94, 276, 192, 8, fill="#000000", opacity=0.15),
        rect(-142, -102, 276, 192, 8, fill=WHITE, stroke=OUT, sw=4),
        path("M-110 40 L-110 -4 L-80 -32 L-50 -4 L-50 40 Z", fill=COLLAGE, stroke=OUT, sw=4),
        rect(-90, 12, 20, 28, 3, fill=SUN, stroke=OUT, sw=3),
        circle(70, -52, 24, fill=SUN, stroke=OUT, sw=4),
        path("M-130 70 Q-60 48 0 66 Q60 82 124 62", stroke=GREEN, sw=7),
        path("M10 -20 Q30 -60 50 -20 Q70 20 90 -20", stroke=SKY, sw=5),
    ], "Free tile sheet")
    crayon = w.svg(f"{ART}/tiles/free_crayon.svg", Box(-20, -80, 40, 160), [
        path(rounded_poly([(-11, -50), (11, -50), (11, 62), (-11, 62)], 4), fill=PURPLE, stroke=OUT, sw=4),
        path("M-11 -50 L0 -76 L11 -50 Z", fill=PURPLE, stroke=OUT, sw=4),
        rect(-11, -20, 22, 30, 0, fill=WHITE, opacity=0.5)], "Free tile crayon")
    stars = [(f"star{i + 1}", w.svg(f"{ART}/tiles/free_star_{i + 1}.svg", Box(-30, -30, 60, 60), [
        path(star_d(0, 0, 22, 10), fill=c, stroke=OUT, sw=3)], f"Free tile star {i + 1}"))
        for i, c in enumerate([POSTER, SKY, COLLAGE])]
    parts = [("sheet", sheet)] + stars + [("crayon", crayon)]
    spots = {"sheet": (246, 150), "star1": (120, 70), "star2": (400, 64), "star3": (396, 236), "crayon": (370, 160)}

    def pose(name, t):
        x, y = spots[name]
        if name == "crayon":
            a = 2 * math.pi * span(t, 0, 18)
            return {"x": x - 60 * math.sin(a), "y": y + 26 * math.sin(2 * a), "rotation": 30 + 10 * math.sin(a)}
        if name.startswith("star"):
            i = int(name[-1]) - 1
            k = 1 + 0.4 * math.sin(math.pi * span(t, 2 + i * 4, 8))
            return {"x": x, "y": y, "scaleX": k, "scaleY": k, "rotation": 72 * span(t, 2 + i * 4, 8)}
        return {"x": x, "y": y, "rotation": 2 * math.sin(math.pi * span(t, 0, 18))}

    return tile_entry(w, "free", FREE, parts, pose, 18, "Dibuja libre")


# ---- information pages ---------------------------------------------------------------------------

PAGE_W, PAGE_H = 1024, 708
FACES = [("collage", "CollageAnimation"), ("splatter", "SplatterAnimation"), ("poster", "PosterAnimation"),
         ("bloom", "BloomAnimation"), ("free", "FreeAnimation")]


def artist_info(w):
    fx, fy = 262, 340
    bg = w.svg(f"{ART}/pages/artist_info.svg", Box(0, 0, PAGE_W, PAGE_H), [
        circle(fx + 6, fy + 10, 200, fill="#000000", opacity=0.14),
        circle(fx, fy, 200, fill=PAPER, stroke=OUT, sw=5),
        circle(fx, fy, 182, stroke="#EFE3D0", sw=4),
        rect(486, 48, 504, 622, 40, fill="#000000", opacity=0.14),
        path("M480 330 L436 360 L484 380 Z", fill=PAPER, stroke=OUT, sw=5),
        rect(480, 40, 504, 622, 40, fill=PAPER, stroke=OUT, sw=5),
        path("M483 338 L483 372", stroke=PAPER, sw=9, cap="butt"),
        path("M518 88 q-6 -22 10 -30 M546 88 q-6 -22 10 -30", stroke=SOFT, sw=7),
        circle(60, 60, 16, fill=WHITE, opacity=0.3), circle(100, 640, 24, fill=WHITE, opacity=0.25),
        circle(460, 690, 12, fill=WHITE, opacity=0.3), circle(1000, 30, 14, fill=WHITE, opacity=0.3),
    ], "ArtistInfoContent")
    face_frames = [{"label": key, "children": [{"class": cls, "frame": 1, "scale": 2.8}]} for key, cls in FACES]
    return {
        "ArtistInfoFace": {"kind": "clip", "frames": face_frames},
        "ArtistInfoContent": {"kind": "panel", "children": [
            bg,
            {"class": "ArtistInfoFace", "name": "infoFace", "x": fx, "y": fy},
            txt([516, 104, 440, 530], "", size=24, color=INK, align="left", name="descriptionTxt", multiline=True,
                wrap=True),
        ]},
    }


PARENTS_TEXT_INTRO = ("Smudge es un estudio de pintura para niñas y niños de 3 a 7 años. "
                      "Cinco pintores les invitan a crear a su manera:")
PARENTS_MODES = [
    ("art/chrome/tools/collage_faces.svg", COLLAGE, "Caras: arrastran ojos, narices y bocas para inventar caras."),
    ("art/chrome/tools/splatter_brush.svg", SPLATTER, "Salpicaduras: eligen un color y salpican pintura con el dedo."),
    ("art/chrome/tools/poster_camera.svg", POSTER, "Fotos: hacen una foto y la colorean con pinceladas."),
    ("art/chrome/tools/bloom_daisy.svg", BLOOM, "Flores: plantan flores alrededor de un jarrón y las hacen crecer."),
    ("art/free/tools/crayon.svg", FREE, "Dibujo libre: ceras, rotuladores, pincel, goma, bote de pintura y sellos."),
]
PARENTS_TEXT_GALLERY = ("Cada cambio se puede deshacer y rehacer. Los cuadros se guardan solo en este dispositivo, en la "
                        "galería. Para compartir un cuadro en internet hace falta una persona adulta: hay que "
                        "resolver una suma y aceptar las condiciones de uso.")
PARENTS_TEXT_DATA = "La aplicación envía datos de uso (pantallas visitadas y errores) para poder mejorarla."


def parents_info(w):
    cx, cy, cw, ch = 40, 24, 944, 660
    bg = w.svg(f"{ART}/pages/parents_info.svg", Box(0, 0, PAGE_W, PAGE_H), [
        rect(cx + 6, cy + 10, cw, ch, 40, fill="#000000", opacity=0.18),
        rect(cx, cy, cw, ch, 40, fill=PAPER, stroke=OUT, sw=5),
        path(f"M{cx + 60} {cy + 94} H{cx + cw - 60}", stroke="#EFE3D0", sw=4),
    ], "ParentsInfoContent")
    left, width = cx + 60, cw - 120
    children = [
        bg,
        txt([cx + 40, cy + 28, cw - 80, 60], "Información para padres y madres", size=36, color=PURPLE, bold=True,
            kind="static"),
        txt([left, cy + 108, width, 76], PARENTS_TEXT_INTRO, size=21, color=INK, align="left", kind="static",
            multiline=True, wrap=True),
    ]
    for i, (glyph, colour, line) in enumerate(PARENTS_MODES):
        y = cy + 188 + i * 50
        dot = w.svg(f"{ART}/pages/parents_mode_{i + 1}.svg", Box(-25, -25, 50, 52), [
            circle(0, 2, 24, fill=SHADE[colour]), circle(0, 0, 24, fill=colour)], f"ParentsInfoContent mode {i + 1}")
        children += [
            dict(dot, x=left + 26, y=y + 25),
            {"svg": glyph, "x": left + 26, "y": y + 25, "scale": 0.36},
            txt([left + 66, y + 6, width - 66, 40], line, size=21, color=INK, align="left", kind="static"),
        ]
    children += [
        txt([left, cy + 446, width, 110], PARENTS_TEXT_GALLERY, size=21, color=INK, align="left", kind="static",
            multiline=True, wrap=True),
        # The app says here whether usage data leaves the device: that depends on the build.
        txt([left, cy + 558, width, 40], PARENTS_TEXT_DATA, size=19, color=SOFT, align="left", name="usageTxt",
            multiline=True, wrap=True),
        # Where the app lists the languages it speaks, each by its own name (LanguageName).
        txt([left, cy + ch - 54, width - 170, 34], size=19, color=SOFT, align="left", name="languages"),
        txt([cx + cw - 200, cy + ch - 54, 160, 34], "Versión", size=19, color=SOFT, align="right",
            name="version"),
    ]
    return {"ParentsInfoContent": {"kind": "panel", "children": children}}


def language_name(w):
    """A language of the parents' page by its own name; the one spoken is marked with a dot."""
    dot = w.svg(f"{ART}/pages/language_chosen.svg", Box(0, 0, 12, 34), [circle(6, 17, 5, fill=PURPLE)],
                "LanguageNameChosen")
    return {
        "LanguageName": {"kind": "clip", "children": [
            txt([0, 0, 240, 34], size=19, color=SOFT, align="left", name="nameTxt")]},
        "LanguageNameChosen": {"kind": "clip", "children": [
            dot, txt([16, 0, 240, 34], size=19, color=PURPLE, bold=True, align="left", name="nameTxt")]},
    }


def classes(w):
    out = {"IntroOrvane": intro(w)}
    for make in (collage_tile, splatter_tile, poster_tile, bloom_tile, free_tile):
        out.update(make(w))
    out.update(artist_info(w))
    out.update(parents_info(w))
    out.update(language_name(w))
    return out
