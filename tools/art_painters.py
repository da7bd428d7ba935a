#!/usr/bin/env python3
"""Draws the painters' artwork of Smudge and writes its manifest.

Writes the SVG drawings under assets/art/painters/ and the classes that use them to
assets/painters.json (the format is told in assets/README.md):

- the five painters' face clips (CollageAnimation, SplatterAnimation, PosterAnimation,
  BloomAnimation, FreeAnimation): the resting face on frame 1, eight expressions on frames 10, 20, ... 80;
- the Collage parts (CollageFaces_N, CollageEyes_N, CollageNoses_N, CollageMouths_N) and their
  palettes (CollageFaces, CollageEyes, CollageNoses, CollageMouths);
- the colour pickers (CollageColorPicker, SubsetSplatterColorPicker, SubsetPosterColorPicker);
- the Bloom background (BloomBackground) and flowers (BloomFlower1, BloomFlower2, BloomFlower3);
- the free-drawing stamps' palette (SubsetFreeStamps).

Run from anywhere:  python3 tools/art_painters.py
The drawings are plain SVG (paths, circles, ellipses, rects, groups with ids) and may be edited by
hand afterwards; running this again overwrites them.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art_painters_svg import document, group  # noqa: E402
import art_painters_faces as faces  # noqa: E402
import art_painters_collage as collage  # noqa: E402
import art_painters_pickers as pickers  # noqa: E402
import art_painters_bloom as bloom  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")
ART = "art/painters"


def write(rel, text):
    full = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def r2(v):
    return round(v, 2)


# ---- the face clips --------------------------------------------------------------------------------

def face_clips(classes):
    for key, cls, draw, frames in faces.PAINTERS:
        entries = []
        for i, (label, expr) in enumerate(frames):
            ident = f"{key}_{label}"
            el = group(draw(expr), ident)
            rel = f"{ART}/faces/{key}_{label}.svg"
            write(rel, document([el], f"{cls}, {'resting face' if label == 'rest' else 'face of frame ' + label}"))
            entry = {"children": [{"svg": rel, "element": ident}]}
            if label == "rest":
                entry = {"label": "rest", "hold": 9, **entry}
            else:
                entry = {"label": f"face{i}", "hold": 10, **entry}
            entries.append(entry)
            if label == "rest":
                rest_bounds = el.bounds
        # the registration point is the centre of the resting face
        classes[cls] = {"kind": "clip", "origin": [r2(rest_bounds.cx), r2(rest_bounds.cy)], "frames": entries}


# ---- the Collage parts and their palettes ---------------------------------------------------------

# A face dropped on the canvas is enlarged 11 times, any other part 1.45 times (times the device
# scale factor). The parts are drawn at their canvas size, so in the palettes they stand at the
# inverse scale; the palette clip as a whole is then fitted into the palette panel.
PART_BOUNDS = {}  # each Collage part's drawn bounds, for the stamps' palette

PALETTE_SCALE = {"CollageFaces": 1 / 11, "CollageEyes": 1 / 1.45, "CollageNoses": 1 / 1.45, "CollageMouths": 1 / 1.45}


def collage_parts(classes):
    for palette, prefix, drawings, folder, columns in collage.KINDS:
        parts = []
        for i, draw in enumerate(drawings, start=1):
            cls = f"{prefix}{i}"
            ident = f"{folder}_{i}"
            el = group(draw(), ident)
            rel = f"{ART}/collage/{folder}/{ident}.svg"
            write(rel, document([el], f"{cls}, a Collage part ({draw.__name__.split('_', 1)[1]})"))
            b = el.bounds
            # The registration point is the top-left corner of the part: the Collage layer places a
            # picked part at (pointer - size / 2) and keeps faces inside the canvas by that corner.
            classes[cls] = {"kind": "clip", "origin": [r2(b.x0), r2(b.y0)], "children": [{"svg": rel, "element": ident}]}
            parts.append((cls, b))
            PART_BOUNDS[cls] = b
        s = PALETTE_SCALE[palette]
        cell_w = max(b.w for _, b in parts) * s * 1.12
        cell_h = max(b.h for _, b in parts) * s * 1.12
        children = []
        for k, (cls, b) in enumerate(parts):
            col, row = k % columns, k // columns
            cx, cy = (col + 0.5) * cell_w, (row + 0.5) * cell_h
            children.append({"class": cls, "name": cls, "x": r2(cx - b.w * s / 2), "y": r2(cy - b.h * s / 2),
                             "scaleX": round(s, 6), "scaleY": round(s, 6)})
        classes[palette] = {"kind": "clip", "children": children}


# ---- the colour pickers ----------------------------------------------------------------------------

def colour_pickers(classes):
    for picker, swatch_cls, key, draw, colours in pickers.PICKERS:
        parts = draw()
        ids = {name: f"{key}_swatch" if name == "swatch" else f"{key}_swatch_{name}" for name in parts}
        rel = f"{ART}/pickers/{key}_swatch.svg"
        els = [group([parts[n]], ids[n]) for n in ("outline", "swatch", "shine")]
        write(rel, document(els, f"{swatch_cls}, a colour swatch of {picker}, drawn white for its tint"))
        classes[swatch_cls] = {"kind": "clip", "children": [{"svg": rel, "element": ids["swatch"]}]}
        children = []
        cell, columns = 84, 2
        for k, colour in enumerate(colours):
            x = (k % columns + 0.5) * cell
            y = (k // columns + 0.5) * cell
            turn = [-5, 4, 2, -3, 5, -2, -4][k % 7] if key == "collage" else 0
            place = {"x": r2(x), "y": r2(y), "rotation": turn}
            children.append({"svg": rel, "element": ids["outline"], **place})
            children.append({"class": swatch_cls, "name": f"swatch_{k + 1}", "tint": colour, **place})
            children.append({"svg": rel, "element": ids["shine"], "mouseEnabled": False, **place})
        classes[picker] = {"kind": "clip", "children": children}


# ---- Bloom: the scene and the flowers -----------------------------------------------------------------

def bloom_scene(classes):
    scene, defs = bloom.scene()
    parts = {
        "scene": group(scene, "bloom_scene"),
        "table": group([bloom.table()], "bloom_table"),
        "vase": group([bloom.vase()], "bloom_vase"),
        "watering_can": group([bloom.watering_can()], "bloom_watering_can"),
        "snail": group([bloom.snail()], "bloom_snail"),
    }
    for name, el in parts.items():
        b = el.bounds
        if b.x0 < -3 or b.y0 < -3 or b.x1 > bloom.W + 3 or b.y1 > bloom.H + 3:
            print(f"warning: bloom {name} leaves the scene: {b.x0:.1f} {b.y0:.1f} {b.x1:.1f} {b.y1:.1f}", file=sys.stderr)
    rel = f"{ART}/bloom/background.svg"
    write(rel, document(list(parts.values()), "BloomBackground, the garden scene with the vase", view=(0, 0, bloom.W, bloom.H), defs=defs))
    svg = lambda name: {"svg": rel, "element": f"bloom_{name}"}  # noqa: E731
    classes["BloomVase"] = {"kind": "clip", "children": [svg("vase")]}
    # Everything standing on the table, the vase too, is where no flower may be planted. It lies on
    # top of the scene, so a press there always lands on it; the vase is drawn in it once more.
    classes["BloomForbiddenArea"] = {"kind": "clip", "children": [svg("table"), svg("watering_can"), svg("snail"), svg("vase")]}
    classes["BloomBackground"] = {"kind": "clip", "children": [
        svg("scene"),
        {"class": "BloomVase", "name": "vase"},
        {"class": "BloomForbiddenArea", "name": "forbiddenArea"},
    ]}


def bloom_flowers(classes):
    def write_flower(n, parts):
        rel = f"{ART}/bloom/flower{n}.svg"
        els = [group([el], f"bloom_flower{n}_{name}") for name, el in parts.items()]
        write(rel, document(els, f"BloomFlower{n}: one petal and the centre of the head, drawn around the head's centre"))
        return lambda name: {"svg": rel, "element": f"bloom_flower{n}_{name}"}

    # BloomFlower1: five round petals
    svg = write_flower(1, bloom.flower1())
    classes["BloomFlower1_Petal"] = {"kind": "clip", "children": [svg("petal")]}
    head = []
    for i in range(1, 6):
        turn = {"rotation": 72 * (i - 1)}
        head += [{**svg("petal_outline"), **turn}, {"class": "BloomFlower1_Petal", "name": f"petal_{i}", **turn},
                 {**svg("petal_shine"), **turn}]
    head.append(svg("centre"))
    classes["BloomFlower1_Head"] = {"kind": "clip", "children": head}
    classes["BloomFlower1"] = {"kind": "clip", "children": [{"class": "BloomFlower1_Head", "name": "flower"}]}

    # BloomFlower2: eight long petals behind eight short ones
    svg = write_flower(2, bloom.flower2())
    classes["BloomFlower2_PetalBack"] = {"kind": "clip", "children": [svg("petal_back")]}
    classes["BloomFlower2_PetalFront"] = {"kind": "clip", "children": [svg("petal_front")]}
    head = []
    for i in range(1, 17):
        back = i <= 8
        turn = {"rotation": 45 * (i - 1) if back else 22.5 + 45 * (i - 9)}
        ring_name = "back" if back else "front"
        head += [{**svg(f"petal_{ring_name}_outline"), **turn},
                 {"class": f"BloomFlower2_Petal{ring_name.capitalize()}", "name": f"petal_{i}", **turn},
                 {**svg("petal_shine"), **turn}]
    head.append(svg("centre"))
    classes["BloomFlower2_Head"] = {"kind": "clip", "children": head}
    classes["BloomFlower2"] = {"kind": "clip", "children": [{"class": "BloomFlower2_Head", "name": "flower"}]}

    # BloomFlower3: sixteen petals of three parts each, coloured part by part
    svg = write_flower(3, bloom.flower3())
    part_classes = ["BloomFlower3_PetalOuter", "BloomFlower3_PetalMiddle", "BloomFlower3_PetalInner"]
    for k, cls in enumerate(part_classes, start=1):
        classes[cls] = {"kind": "clip", "children": [svg(f"petal_part{k}")]}
    classes["BloomFlower3_Petal"] = {"kind": "clip", "children": [{"class": c} for c in part_classes]}
    # All outlines lie beneath all petals, so that the parts of the petals join into rings of colour.
    head = [{**svg("petal_outline"), "rotation": 22.5 * (i - 1)} for i in range(1, 17)]
    for i in range(1, 17):
        turn = {"rotation": 22.5 * (i - 1)}
        head += [{"class": "BloomFlower3_Petal", "name": f"petal_{i}", **turn}, {**svg("petal_lines"), **turn}]
    head.append(svg("centre"))
    classes["BloomFlower3_Head"] = {"kind": "clip", "children": head}
    classes["BloomFlower3"] = {"kind": "clip", "children": [{"class": "BloomFlower3_Head", "name": "flower"}]}


# ---- the free-drawing stamps ----------------------------------------------------------------------

# Parts of the other painters a child stamps onto free drawings, two to a row, each fitted into its
# cell; the flower heads are drawn about their centre at about 100 units across.
STAMPS = ["CollageFaces_1", "CollageFaces_4", "CollageEyes_1", "CollageEyes_3", "CollageNoses_2",
          "CollageNoses_5", "CollageMouths_1", "CollageMouths_4", "BloomFlower1_Head", "BloomFlower2_Head",
          "BloomFlower3_Head", "CollageFaces_7"]
STAMP_CELL = 120
FLOWER_HEAD_SIZE = 100


def free_stamps(classes):
    children = []
    inner = STAMP_CELL * 0.8
    for k, cls in enumerate(STAMPS):
        cx, cy = (k % 2 + 0.5) * STAMP_CELL, (k // 2 + 0.5) * STAMP_CELL * 0.9
        if cls in PART_BOUNDS:
            b = PART_BOUNDS[cls]
            s = inner / max(b.w, b.h)
            x, y = cx - b.w * s / 2, cy - b.h * s / 2
        else:
            s = inner / FLOWER_HEAD_SIZE
            x, y = cx, cy
        children.append({"class": cls, "name": f"stamp_{k + 1}", "x": r2(x), "y": r2(y), "scale": round(s, 4)})
    classes["SubsetFreeStamps"] = {"kind": "clip", "children": children}


# ---- checks -------------------------------------------------------------------------------------------

def check(classes):
    """What the app's code relies on; returns a list of problems."""
    import re
    problems = []
    ids = {}

    def svg_ids(rel):
        if rel not in ids:
            with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
                ids[rel] = set(re.findall(r'\bid="([^"]+)"', f.read()))
        return ids[rel]

    def frames_of(cls):
        return cls["frames"] if "frames" in cls else [{"children": cls["children"]}]

    def walk(children, where):
        for c in children:
            if "svg" in c:
                if not os.path.exists(os.path.join(ASSETS, c["svg"])):
                    problems.append(f"{where}: missing file {c['svg']}")
                elif c.get("element") and c["element"] not in svg_ids(c["svg"]):
                    problems.append(f"{where}: no element {c['element']} in {c['svg']}")
            elif "class" in c:
                if c["class"] not in classes:
                    problems.append(f"{where}: unknown class {c['class']}")
            elif "group" in c:
                walk(c["group"], where)

    for name, cls in classes.items():
        for fr in frames_of(cls):
            walk(fr["children"], name)

    def names(cls_name):
        return [c.get("name") for c in classes[cls_name]["children"]]

    for _, cls, _, _ in faces.PAINTERS:
        count = sum(f.get("hold", 1) for f in classes[cls]["frames"])
        if count < 80:
            problems.append(f"{cls}: {count} frames, the faces go up to frame 80")
    for palette, prefix, _, _, _ in collage.KINDS:
        parts = [c for c in classes[palette]["children"] if "class" in c]
        if len(parts) < 8 or not all(c["class"].startswith(prefix) for c in parts):
            problems.append(f"{palette}: needs at least eight parts of classes {prefix}N")
        for c in parts:
            if c["class"] in classes and any("class" in k or "group" in k for k in classes[c["class"]]["children"]):
                problems.append(f"{c['class']}: a part must have no interactive children")
    for picker, _, _, _, colours in pickers.PICKERS:
        swatches = [c for c in classes[picker]["children"] if "class" in c]
        if len(swatches) < 12 or not all(re.fullmatch(r"#[0-9A-F]{6}", c.get("tint", "")) for c in swatches):
            problems.append(f"{picker}: needs at least twelve swatches, each with a tint")
        if len({c["tint"] for c in swatches}) != len(swatches):
            problems.append(f"{picker}: two swatches of one colour")
    if not {"vase", "forbiddenArea"} <= set(names("BloomBackground")):
        problems.append("BloomBackground: needs the children vase and forbiddenArea")
    for n, petals in ((1, 5), (2, 16), (3, 16)):
        if names(f"BloomFlower{n}") != ["flower"]:
            problems.append(f"BloomFlower{n}: needs one child, flower")
        head = classes[f"BloomFlower{n}_Head"]
        got = [c["name"] for c in head["children"] if c.get("name", "").startswith("petal_")]
        if got != [f"petal_{i}" for i in range(1, petals + 1)]:
            problems.append(f"BloomFlower{n}: petals are {got}")
    petal3 = classes["BloomFlower3_Petal"]["children"]
    if len(petal3) < 2 or not all("class" in c for c in petal3):
        problems.append("BloomFlower3: each petal is made of several child clips")
    return problems


def main():
    classes = {}
    face_clips(classes)
    collage_parts(classes)
    colour_pickers(classes)
    bloom_scene(classes)
    bloom_flowers(classes)
    free_stamps(classes)
    with open(os.path.join(ASSETS, "painters.json"), "w", encoding="utf-8") as f:
        f.write(manifest_text(classes))
    problems = check(classes)
    for p in problems:
        print("problem:", p, file=sys.stderr)
    return 1 if problems else 0


def manifest_text(classes):
    """The manifest, one class after another and one child or frame per line."""
    one = lambda v: json.dumps(v, ensure_ascii=False)  # noqa: E731
    out = ['{', ' "classes": {']
    names = list(classes)
    for n, name in enumerate(names):
        cls = classes[name]
        head = {k: v for k, v in cls.items() if k not in ("children", "frames")}
        lines = [f'  {one(name)}: {{']
        fields = [f'   {one(k)}: {one(v)}' for k, v in head.items()]
        for key in ("children", "frames"):
            if key in cls:
                items = ",\n".join(f"    {one(c)}" for c in cls[key])
                fields.append(f'   {one(key)}: [\n{items}\n   ]')
        lines.append(",\n".join(fields))
        lines.append("  }" + ("," if n + 1 < len(names) else ""))
        out.append("\n".join(lines))
    out += [" }", "}", ""]
    return "\n".join(out)


if __name__ == "__main__":
    sys.exit(main())
