"""The app's chrome: the toolbar and its buttons, the title, the painters' tools, the palette panel,
the page dot and the camera switch.

Toolbar buttons are drawn 60 high (the toolbar height of the design) with their origin on the
left edge and the vertical centre line; the toolbar may tint them with one colour, so each one
reads as a silhouette with holes. Tools are white glyphs with holes, centred on their origin: the
tool column tints them beige while selected and white again afterwards.
"""

import math

from art_library_svg import (BLOOM, Box, COLLAGE, CREAM, GREEN, P, POSTER, SHADE, SKY, SPLATTER, SUN, WHITE,
                             circle, circle_d, ellipse_d, fmt, path, petals_d, rect, rounded_poly, rrect_d,
                             blob_d, text_shape, txt)

ART = "art/chrome"
BAR_H = 60


# ---- toolbar ---------------------------------------------------------------------------------------

def toolbar_background(w):
    box = Box(0, 0, 1024, BAR_H)
    stripe = []
    colours = [COLLAGE, SPLATTER, POSTER, BLOOM]
    for i in range(8):
        stripe.append(rect(i * 128, 54, 128, 6, fill=colours[i % 4]))
    body = [
        rect(0, 0, 1024, 54, fill="#473D37"),
        rect(0, 0, 1024, 3, fill="#5A4E47"),
        rect(0, 51, 1024, 3, fill="#3A312C"),
    ]
    child = w.svg(f"{ART}/toolbar_background.svg", box, body + stripe, "NavigationToolbarBackground")
    return {"kind": "panel", "children": [child]}


def title(w):
    box = Box(0, 0, 300, BAR_H)
    parts = []
    # A painter's palette before the name.
    pal = ("M22 30 C22 16 36 9 50 11 C64 13 72 22 70 31 C69 37 62 37 58 36 C53 35 51 40 54 44 "
           "C57 49 52 53 44 52 C30 51 22 42 22 30 Z")
    parts.append(path(pal, fill=CREAM, stroke="#2E2622", sw=3))
    parts.append(circle(35, 25, 4.5, fill=COLLAGE))
    parts.append(circle(47, 20, 4.5, fill=SUN))
    parts.append(circle(59, 24, 4.5, fill=SPLATTER))
    parts.append(circle(32, 38, 4.5, fill=SKY))
    letters = [("S", 26, COLLAGE, -6), ("m", 40, POSTER, 4), ("u", 27, SUN, -4), ("d", 28, SPLATTER, 5),
               ("g", 27, SKY, -5), ("e", 25, BLOOM, 4)]
    x = 86
    for ch, adv, colour, rot in letters:
        cx = x + adv / 2
        # Grown by 1.54: the outline 3.08 wide these letters have always shown (drawn as text, their
        # stroke of 7 was scaled with the font's size, 44 / 100).
        parts.append(text_shape(cx, 43, ch, 44, "#2E2622", rotate=rot, grow=1.54))
        parts.append(text_shape(cx, 43, ch, 44, colour, rotate=rot))
        x += adv + 2
    child = w.svg(f"{ART}/title.svg", box, parts, "SmudgeryTitle")
    return {"kind": "panel", "children": [child]}


def _hit(w, file, box, shape, what):
    """An invisible shape under a glyph, so that a finger on a hole of the glyph still hits it."""
    return w.svg(f"{ART}/{file}.svg", box, [shape], f"{what}, the area a tap hits", name="hit", alpha=0)


def _button(w, file, cls, width, parts):
    box = Box(0, 0, width, BAR_H)
    hit = _hit(w, f"{file}_hit", box, rect(3, 5, width - 6, BAR_H - 10, 14, fill=WHITE), cls)
    child = w.svg(f"{ART}/{file}.svg", box, parts, cls)
    return {"kind": "button", "origin": [0, BAR_H / 2], "children": [hit, child]}


def home_button(w):
    body = rrect_d(15, 27, 30, 25, 3) + " " + rrect_d(25.5, 36, 9, 16, 3)
    parts = [
        rect(38, 11, 7, 14, 1.5, fill=COLLAGE),
        path(rounded_poly([(7, 31), (30, 9), (53, 31)], 4), fill=COLLAGE),
        path(body, fill=CREAM, rule="evenodd"),
        path(rrect_d(15, 30, 30, 3, 1), fill=SHADE[CREAM]),
    ]
    return _button(w, "home_button", "HomeButton", 60, parts)


def gallery_button(w):
    colours = [COLLAGE, SUN, SPLATTER, SKY]
    parts = []
    for i, c in enumerate(colours):
        row, col = divmod(i, 2)
        x, y = 9 + col * 24, 9 + row * 22
        picture = rrect_d(x, y, 21, 19, 4) + " " + P((x + 3.5, y + 15.5), (x + 9, y + 8), (x + 12.5, y + 12),
                                                     (x + 15, y + 9.5), (x + 17.5, y + 15.5))
        parts.append(path(picture, fill=c, rule="evenodd"))
    return _button(w, "gallery_button", "GalleryButton", 62, parts)


def add_button(w):
    paper = rounded_poly([(12, 8), (36, 8), (46, 18), (46, 52), (12, 52)], 4)
    hole = rounded_poly([(23.5, 21.5), (34.5, 21.5), (34.5, 28.5), (41.5, 28.5), (41.5, 39.5), (34.5, 39.5),
                         (34.5, 46.5), (23.5, 46.5), (23.5, 39.5), (16.5, 39.5), (16.5, 28.5), (23.5, 28.5)], 2)
    parts = [
        path(paper + " " + hole, fill=CREAM, rule="evenodd"),
        path(P((36, 8), (36, 18), (46, 18)), fill=SHADE[CREAM]),
        path(rounded_poly([(26, 24), (32, 24), (32, 31), (39, 31), (39, 37), (32, 37), (32, 44), (26, 44),
                           (26, 37), (19, 37), (19, 31), (26, 31)], 1.5), fill=GREEN),
    ]
    return _button(w, "add_button", "AddButton", 58, parts)


def step_back_button(w):
    arc = "M41 49 C55 42 54 18 33 18 L24 18"
    parts = [
        path(arc, stroke=POSTER, sw=9),
        path(rounded_poly([(27, 6), (27, 30), (9, 18)], 3), fill=POSTER),
    ]
    return _button(w, "step_back_button", "StepBackButton", 60, parts)


def step_forward_button(w):
    """The step-back arrow turned the other way."""
    arc = "M19 49 C5 42 6 18 27 18 L36 18"
    parts = [
        path(arc, stroke=POSTER, sw=9),
        path(rounded_poly([(33, 6), (33, 30), (51, 18)], 3), fill=POSTER),
    ]
    return _button(w, "step_forward_button", "StepForwardButton", 60, parts)


def print_button(w):
    """For parents: print the picture or save it as a file, behind the gate. A printer with a
    picture coming out of its slot."""
    body = rrect_d(6, 20, 48, 21, 5) + " " + rrect_d(12, 32, 36, 5, 2) + " " + circle_d(46, 26, 2.5)
    sheet = rrect_d(17, 35, 26, 18, 2) + " " + P((21, 50), (27, 42), (31, 46), (35, 41), (40, 50))
    parts = [
        path(rrect_d(16, 7, 28, 11, 2), fill=SKY),
        path(body, fill=SKY, rule="evenodd"),
        path(sheet, fill=CREAM, rule="evenodd"),
    ]
    return _button(w, "print_button", "PrintButton", 60, parts)


def delete_button(w):
    can = rounded_poly([(15, 22), (41, 22), (38, 52), (18, 52)], 3)
    slots = " ".join(rrect_d(x, 27, 4, 20, 2) for x in (20.5, 26, 31.5))
    parts = [
        path(rrect_d(22, 7, 12, 8, 3) + " " + rrect_d(25, 10, 6, 5, 1.5), fill=COLLAGE, rule="evenodd"),
        rect(10, 13, 36, 6, 3, fill=COLLAGE),
        path(can + " " + slots, fill=COLLAGE, rule="evenodd"),
    ]
    return _button(w, "delete_button", "DeleteButton", 56, parts)


def for_parents_button(w):
    adult_body = rounded_poly([(17, 26), (35, 26), (38, 52), (14, 52)], 5)
    child_body = rounded_poly([(44, 36), (56, 36), (58, 52), (42, 52)], 4)
    parts = [
        circle(26, 16, 7.5, fill=SKY),
        path(adult_body, fill=SKY),
        circle(50, 28, 5.5, fill=SUN),
        path(child_body, fill=SUN),
        path("M37 38 Q40 42 44 40", stroke=SUN, sw=3.5),
        path("M63 12 C63 8 58 7 56.5 11 C55 7 50 8 50 12 C50 16 56.5 20 56.5 20 C56.5 20 63 16 63 12 Z",
             fill=COLLAGE),
    ]
    return _button(w, "for_parents_button", "ForParentsButton", 70, parts)


def close_button(w):
    cross = rounded_poly([(22, 18.5), (30, 26.5), (38, 18.5), (41.5, 22), (33.5, 30), (41.5, 38), (38, 41.5),
                          (30, 33.5), (22, 41.5), (18.5, 38), (26.5, 30), (18.5, 22)], 1.5)
    parts = [path(circle_d(30, 30, 22) + " " + cross, fill=COLLAGE, rule="evenodd")]
    return _button(w, "close_button", "CloseButton", 60, parts)


def _labelled(hit, icon, width, word):
    """A toolbar button for adults: its glyph, then its word."""
    return [hit, icon, txt([58, 15, width - 62, 32], word, size=24, color=WHITE, bold=True, align="left",
                           kind="static")]


def sound_switch_button(w):
    """The parents' sound switch: frame "on" a speaker with waves, frame "off" the speaker crossed out."""
    width = 196
    box = Box(0, 0, width, BAR_H)
    hit = _hit(w, "sound_switch_button_hit", box, rect(3, 5, width - 6, BAR_H - 10, 14, fill=WHITE),
               "SoundSwitchButton")
    speaker = rounded_poly([(9, 23), (19, 23), (31, 12), (31, 48), (19, 37), (9, 37)], 2.5)
    on = w.svg(f"{ART}/sound_switch_on.svg", Box(0, 0, 60, BAR_H), [
        path(speaker, fill=CREAM),
        path("M37 22 Q42 30 37 38", stroke=CREAM, sw=4),
        path("M43 16 Q52 30 43 44", stroke=CREAM, sw=4),
    ], "SoundSwitchButton on")
    off = w.svg(f"{ART}/sound_switch_off.svg", Box(0, 0, 60, BAR_H), [
        path(speaker, fill=CREAM),
        path("M38 22 L52 38 M52 22 L38 38", stroke=COLLAGE, sw=5),
    ], "SoundSwitchButton off")
    return {"kind": "button", "origin": [0, BAR_H / 2], "frames": [
        {"label": "on", "children": _labelled(hit, on, width, "Sonido")},
        {"label": "off", "children": _labelled(hit, off, width, "Sin sonido")},
    ]}


def quit_button(w):
    """The way out of the full-screen app: a door with an arrow leaving through it."""
    width = 130
    box = Box(0, 0, width, BAR_H)
    hit = _hit(w, "quit_button_hit", box, rect(3, 5, width - 6, BAR_H - 10, 14, fill=WHITE), "QuitButton")
    door = rrect_d(10, 9, 26, 42, 3) + " " + rrect_d(15, 14, 16, 32, 2)
    icon = w.svg(f"{ART}/quit_button.svg", Box(0, 0, 60, BAR_H), [
        path(door, fill=CREAM, rule="evenodd"),
        path(rounded_poly([(22, 27), (40, 27), (40, 20), (53, 30), (40, 40), (40, 33), (22, 33)], 1.5),
             fill=COLLAGE),
    ], "QuitButton")
    return {"kind": "button", "origin": [0, BAR_H / 2], "children": _labelled(hit, icon, width, "Salir")}


# ---- tools ---------------------------------------------------------------------------------------

TOOL_BOX = Box(-50, -50, 100, 100)


def _tool(w, file, cls, parts):
    hit = _hit(w, f"tools/{file}_hit", TOOL_BOX, circle(0, 0, 48, fill=WHITE), cls)
    child = w.svg(f"{ART}/tools/{file}.svg", TOOL_BOX, parts, cls)
    return {"kind": "clip", "children": [hit, child]}


def _white(d):
    return path(d, fill=WHITE, rule="evenodd")


def collage_tools(w):
    out = {}
    face = (ellipse_d(0, 3, 33, 40) + " " + circle_d(-13, -6, 6.5) + " " + circle_d(13, -6, 6.5) + " "
            + "M-17 14 Q0 30 17 14 Q17 21 0 29 Q-17 21 -17 14 Z")
    hair = "M-30 -14 C-34 -44 -6 -50 4 -42 C14 -52 40 -42 31 -14 C22 -30 -4 -34 -30 -14 Z"
    out["Collage_tool01"] = _tool(w, "collage_faces", "Collage_tool01", [
        _white(face), _white(hair), _white(circle_d(-36, 4, 7)), _white(circle_d(36, 4, 7))])
    eye = "M-46 4 Q0 -42 46 4 Q0 40 -46 4 Z " + circle_d(0, 3, 17)
    lashes = [path(f"M{fmt(x1)} {fmt(y1)} L{fmt(x2)} {fmt(y2)}", stroke=WHITE, sw=6)
              for x1, y1, x2, y2 in ((-22, -17, -28, -30), (0, -24, 0, -38), (22, -17, 28, -30))]
    out["Collage_tool02"] = _tool(w, "collage_eyes", "Collage_tool02", [
        _white(eye), _white(circle_d(0, 3, 9) + " " + circle_d(3, 0, 3))] + lashes)
    nose = ("M-9 -42 Q-9 -6 -25 6 Q-40 22 -22 34 Q0 46 22 34 Q40 22 25 6 Q9 -6 9 -42 Q0 -46 -9 -42 Z "
            + ellipse_d(-11, 24, 6.5, 4.5) + " " + ellipse_d(11, 24, 6.5, 4.5))
    out["Collage_tool03"] = _tool(w, "collage_noses", "Collage_tool03", [_white(nose)])
    lips = ("M-46 -6 Q-24 -22 0 -12 Q24 -22 46 -6 Q30 34 0 34 Q-30 34 -46 -6 Z "
            "M-32 -3 Q0 4 32 -3 Q22 22 0 22 Q-22 22 -32 -3 Z")
    out["Collage_tool04"] = _tool(w, "collage_mouths", "Collage_tool04", [
        _white(lips), _white("M-14 18 Q0 6 14 18 Q8 21 0 21 Q-8 21 -14 18 Z")])
    roller = (rrect_d(-42, -40, 66, 28, 9) + " " + rrect_d(-34, -32, 8, 12, 3))
    handle = "M24 -26 H34 Q40 -26 40 -20 V-6 Q40 0 34 0 H4 V14"
    out["Collage_tool05"] = _tool(w, "collage_background", "Collage_tool05", [
        _white(roller), path(handle, stroke=WHITE, sw=7), _white(rrect_d(-3, 12, 14, 34, 6)),
        _white("M-38 -12 Q-38 2 -33 2 Q-28 2 -28 -12 Z")])
    return out


def splatter_tool(w):
    splat = blob_d(-6, 8, 27, lobes=7, depth=0.22, phase=0.3)
    drops = " ".join([circle_d(30, -14, 7), circle_d(36, 22, 5), circle_d(-38, -20, 6), circle_d(-40, 30, 4.5),
                      circle_d(8, -34, 5)])
    brush = rounded_poly([(14, -44), (22, -50), (44, -30), (38, -22)], 3)
    return {"Splatter_tool02": _tool(w, "splatter_brush", "Splatter_tool02", [
        _white(splat + " " + circle_d(-10, 4, 7)), _white(drops), _white(brush),
        _white("M10 -40 L32 -18 Q20 -8 10 -16 Q2 -26 10 -40 Z")])}


def poster_tools(w):
    out = {}
    body = (rrect_d(-44, -22, 88, 58, 12) + " " + circle_d(0, 8, 21) + " " + rrect_d(24, -14, 12, 8, 3))
    out["Poster_tool01"] = _tool(w, "poster_camera", "Poster_tool01", [
        _white(body), _white(rounded_poly([(-18, -22), (-12, -34), (12, -34), (18, -22)], 3)),
        _white(circle_d(0, 8, 13) + " " + circle_d(-4, 4, 4))])
    back = rrect_d(-44, -40, 66, 56, 6) + " " + rrect_d(-38, -34, 54, 44, 3)
    front = rrect_d(-24, -18, 70, 58, 6) + " " + rrect_d(-17, -11, 56, 44, 3)
    out["Poster_tool02"] = _tool(w, "poster_gallery", "Poster_tool02", [
        _white(back), _white(front),
        _white(P((-14, 30), (2, 8), (12, 20), (22, 10), (36, 30))), _white(circle_d(26, -1, 6))])
    handle = rounded_poly([(-40, 44), (-46, 38), (-6, -2), (2, 6)], 5)
    ferrule = rounded_poly([(-8, -6), (6, 8), (14, 0), (0, -14)], 2)
    tip = "M2 -16 C14 -36 36 -48 46 -46 C48 -36 36 -14 16 -2 Z"
    out["Poster_tool03"] = _tool(w, "poster_brush", "Poster_tool03", [
        _white(handle), _white(ferrule), _white(tip), _white(circle_d(-38, 36, 3.5) + " " + handle)])
    return out


def bloom_tools(w):
    """One tool per flower of the Bloom screen, shaped like it: round petals, pointed petals, a daisy."""
    out = {}
    stem = [path("M0 20 Q-3 36 0 50", stroke=WHITE, sw=6), _white("M-1 42 Q-20 26 -34 32 Q-24 48 -1 42 Z")]
    cy = -12
    round_petals = [_white(circle_d(math.cos(a) * 24, cy + math.sin(a) * 24, 14))
                    for a in [-math.pi / 2 + i * math.pi / 3 for i in range(6)]]
    out["Bloom_tool01"] = _tool(w, "bloom_round", "Bloom_tool01", stem + round_petals + [
        _white(circle_d(0, cy, 7))])
    pointed = petals_d(0, cy, 12, 22, 7, inner=17, phase=-math.pi / 2)
    seeds = " ".join(circle_d(x, cy + y, 2.6) for x, y in ((-5, -4), (4, -5), (0, 3), (6, 4), (-6, 5)))
    out["Bloom_tool02"] = _tool(w, "bloom_sunflower", "Bloom_tool02", stem + [
        _white(pointed), _white(circle_d(0, cy, 14) + " " + seeds)])
    daisy = petals_d(0, cy, 16, 30, 4.6, inner=11, phase=-math.pi / 2)
    out["Bloom_tool03"] = _tool(w, "bloom_daisy", "Bloom_tool03", stem + [
        path(daisy, fill=WHITE), _white(circle_d(0, cy, 7.5))])
    return out


def camera_switch_button(w):
    box = Box(-50, -50, 100, 100)
    arrows = [
        path("M-26 -8 A28 28 0 0 1 22 -18", stroke=WHITE, sw=6),
        path(rounded_poly([(14, -30), (32, -24), (20, -8)], 2), fill=WHITE),
        path("M26 8 A28 28 0 0 1 -22 18", stroke=WHITE, sw=6),
        path(rounded_poly([(-14, 30), (-32, 24), (-20, 8)], 2), fill=WHITE),
    ]
    cam = path(rrect_d(-16, -9, 32, 21, 5) + " " + circle_d(0, 1.5, 6.5), fill=WHITE, rule="evenodd")
    parts = [circle(0, 0, 47, fill="#000000", opacity=0.35), circle(0, 0, 44, stroke=WHITE, sw=4),
             cam, path(rrect_d(-6, -13, 12, 5, 2), fill=WHITE)] + arrows
    child = w.svg(f"{ART}/camera_switch_button.svg", box, parts, "CameraSwitchButton")
    return {"kind": "button", "children": [child]}


# ---- panels and dots -----------------------------------------------------------------------------

SUBSET_W = 262
SUBSET_H = 690


def subset_container(w):
    bg_box = Box(0, 0, SUBSET_W, SUBSET_H)
    bg = w.svg(f"{ART}/subset_background.svg", bg_box, [
        rect(0, 0, SUBSET_W, SUBSET_H, 26, fill="#000000", opacity=0.18),
        rect(0, 0, SUBSET_W, SUBSET_H - 5, 26, fill=CREAM),
        rect(8, 8, SUBSET_W - 16, SUBSET_H - 21, 20, stroke="#EFE3D0", sw=3),
    ], "SubsetContainer background", name="background", x=22)
    arrow = w.svg(f"{ART}/subset_arrow.svg", Box(0, -26, 26, 52), [
        path(rounded_poly([(1, 0), (26, -24), (26, 24)], 3), fill=CREAM),
    ], "SubsetContainer arrow", name="arrow", x=0, y=SUBSET_H / 2)
    return {"kind": "panel", "children": [bg, arrow]}


def page_indicator_circle(w):
    child = w.svg(f"{ART}/page_indicator_circle.svg", Box(0, 0, 18, 18), [
        circle(9, 9, 9, fill=WHITE)], "PageIndicatorCircle")
    return {"kind": "clip", "children": [child]}


def classes(w):
    out = {
        "NavigationToolbarBackground": toolbar_background(w),
        "SmudgeryTitle": title(w),
        "HomeButton": home_button(w),
        "GalleryButton": gallery_button(w),
        "AddButton": add_button(w),
        "StepBackButton": step_back_button(w),
        "StepForwardButton": step_forward_button(w),
        "DeleteButton": delete_button(w),
        "PrintButton": print_button(w),
        "ForParentsButton": for_parents_button(w),
        "CloseButton": close_button(w),
        "SoundSwitchButton": sound_switch_button(w),
        "QuitButton": quit_button(w),
        "CameraSwitchButton": camera_switch_button(w),
        "SubsetContainer": subset_container(w),
        "PageIndicatorCircle": page_indicator_circle(w),
    }
    out.update(collage_tools(w))
    out.update(splatter_tool(w))
    out.update(poster_tools(w))
    out.update(bloom_tools(w))
    return out
