"""The colour pickers of the Collage, Splatter and Poster screens (see art_painters.py).

Each swatch is a white shape that the picker tints with its colour (a full tint, which is also
where the screen reads the colour from). A dark outline lies beneath each swatch and a light shine
above it; both are separate drawings, so that the tint leaves them alone, and the shine lets taps
through to the swatch.
"""

import math
import random

from art_painters_svg import OUT, Path, circle, group, path, polygon, smooth

WHITE = "#FFFFFF"

# Background papers for the Collage portrait.
COLLAGE_COLORS = ["#FFFFFF", "#FFF3D6", "#FFE66D", "#FFB347", "#FF8A80", "#FFB3D1", "#C9A7EB",
                  "#9ED8F5", "#5DA9E9", "#A8E6CF", "#7BC86C", "#E8C99B", "#BDBDBD", "#3D5A80"]
# Strong paints that read on the beige drip-painting canvas (0xEAE4D6).
SPLATTER_COLORS = ["#E4312B", "#F7941D", "#FFD23F", "#8CC63F", "#1E9E5A", "#1FB5C1", "#1F6FD1",
                   "#1D2B64", "#7B3FA0", "#F06EAA", "#8B5A2B", "#231F20", "#FFFFFF", "#8E9AAF"]
# Bright inks that multiply well with the grey print; white takes paint away.
POSTER_COLORS = ["#FFE600", "#FF9F1C", "#FF3B3B", "#FF2E93", "#FF8FC7", "#A45CFF", "#3A86FF",
                 "#00C2FF", "#00D1B2", "#38D430", "#B5E61D", "#C68642", "#333333", "#FFFFFF"]


def paper_square():
    rng = random.Random(12)
    pts = [(-29 + rng.uniform(-2, 2), -28 + rng.uniform(-2, 2)), (29 + rng.uniform(-2, 2), -30 + rng.uniform(-2, 2)),
           (30 + rng.uniform(-2, 2), 29 + rng.uniform(-2, 2)), (-30 + rng.uniform(-2, 2), 30 + rng.uniform(-2, 2))]
    return polygon(pts)


def collage_swatch():
    shape = paper_square()
    tape = polygon([(-34, -24), (-16, -40), (-8, -32), (-26, -16)])
    return {
        "outline": group([path(shape, fill=OUT, stroke=OUT, sw=9)]),
        "swatch": group([path(shape, fill=WHITE)]),
        "shine": group([path(tape, fill="#FFF6D0", opacity=0.75), path(Path().M(-18, 20).L(16, 20), stroke=WHITE, sw=4, opacity=0.35)]),
    }


def splat_shape(r=24.0, seed=17):
    rng = random.Random(seed)
    pts = []
    n = 16
    for i in range(n):
        a = 2 * math.pi * (i + rng.uniform(-0.15, 0.15)) / n
        rr = r * rng.choice((1.12, 1.22, 1.4)) if i % 2 == 0 else r * (0.93 + 0.05 * rng.random())
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return smooth(pts, tension=1.0)


def splatter_swatch():
    blob = splat_shape()
    drops = [(31, 22, 5.5), (-30, 26, 4), (-33, -22, 3.5)]
    return {
        "outline": group([path(blob, fill=OUT, stroke=OUT, sw=8)] + [circle(x, y, r, fill=OUT, stroke=OUT, sw=8) for x, y, r in drops]),
        "swatch": group([path(blob, fill=WHITE)] + [circle(x, y, r, fill=WHITE) for x, y, r in drops]),
        "shine": group([path(Path().M(-14, -12).Q(-8, -19, 1, -20), stroke=WHITE, sw=5, opacity=0.6),
                        circle(-17, -4, 2.6, fill=WHITE, opacity=0.6)]),
    }


def poster_swatch():
    dots = []
    for i in range(-3, 4):
        for j in range(-3, 4):
            x, y = 8 + i * 6.5 + (3.25 if j % 2 else 0), 8 + j * 6.5
            d = math.hypot(x - 14, y - 14)
            if d < 18 and math.hypot(x, y) < 25:
                dots.append(circle(x, y, 2.1 * (1 - d / 22), fill=WHITE, opacity=0.45))
    return {
        "outline": group([circle(0, 0, 29, fill=OUT, stroke=OUT, sw=8)]),
        "swatch": group([circle(0, 0, 29, fill=WHITE)]),
        "shine": group([path(Path().M(-17, -6).Q(-15, -16, -6, -19), stroke=WHITE, sw=5, opacity=0.6)] + dots),
    }


PICKERS = [
    # picker class, swatch class, key, drawing, colours
    ("CollageColorPicker", "CollageColorSwatch", "collage", collage_swatch, COLLAGE_COLORS),
    ("SubsetSplatterColorPicker", "SplatterColorSwatch", "splatter", splatter_swatch, SPLATTER_COLORS),
    ("SubsetPosterColorPicker", "PosterColorSwatch", "poster", poster_swatch, POSTER_COLORS),
]
