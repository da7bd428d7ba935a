"""The free-drawing painter's tools, their marks and its palettes (see art_library.py).

- the tools (Free_toolCrayon, Free_toolPen, Free_toolBrush, Free_toolEraser, Free_toolFill,
  Free_toolStamps): white glyphs in a 100 x 100 box, as every painter's tools;
- the marks a tool carries: FreeToolColor (a blob whose child "paint" takes the chosen colour) and
  FreeToolSizes (three dots, frame N lighting the N-th);
- the palettes: SubsetFreeColorPicker (three sizes, 24 colours, a rainbow strip of twelve hues
  whose "hueN" choices keep the palette open, and a light-to-dark strip "shadeN" the screen tints
  from the hue picked), SubsetFreeFillColorPicker (the same without sizes), SubsetFreeEraserSizes
  and SubsetFreeStamps (faces, eyes, noses, mouths and flowers of the other painters).
"""

from art_library_svg import OUT, WHITE, Box, circle, circle_d, path, rect, rounded_poly, rrect_d

ART = "art/free"
TOOL_BOX = Box(-50, -50, 100, 100)

# Twenty-four paints a child knows by name, light to dark within each family.
COLORS = ["#FFE14D", "#FFB000", "#FF7A1A", "#E4312B", "#B3122E", "#FF8FC7",
          "#F0449A", "#A45CFF", "#6A34A0", "#9ED8F5", "#3A86FF", "#1D3FA8",
          "#00C2B2", "#A8E65A", "#38B24A", "#1E6B3A", "#F3D2B0", "#C68642",
          "#7A4A24", "#FFFFFF", "#C8C8C8", "#8A8A8A", "#4A4A4A", "#111111"]
HUES = ["#FF0000", "#FF8000", "#FFFF00", "#80FF00", "#00FF00", "#00FF80",
        "#00FFFF", "#0080FF", "#0000FF", "#8000FF", "#FF00FF", "#FF0080"]
SHADES = 7
SIZE_RADII = [7, 12, 18]


def _white(d):
    return path(d, fill=WHITE, rule="evenodd")


def _hit(w, name, cls):
    return w.svg(f"{ART}/tools/{name}_hit.svg", TOOL_BOX, [circle(0, 0, 48, fill=WHITE)], f"{cls}, the area a tap hits",
                 name="hit", alpha=0)


def _tool(w, name, cls, parts):
    return {"kind": "clip", "children": [_hit(w, name, cls), w.svg(f"{ART}/tools/{name}.svg", TOOL_BOX, parts, cls)]}


def tools(w):
    out = {}
    crayon = rounded_poly([(-36, 30), (-30, 36), (22, -16), (10, -28)], 4)
    tip = "M10 -28 L22 -16 L40 -40 Z"
    band = rounded_poly([(-20, 14), (-8, 26), (0, 18), (-12, 6)], 2)
    out["Free_toolCrayon"] = _tool(w, "crayon", "Free_toolCrayon", [_white(crayon + " " + band), _white(tip)])
    body = rounded_poly([(-40, 26), (-26, 40), (14, 0), (0, -14)], 6)
    nib = "M0 -14 L14 0 L34 -28 Q36 -36 28 -34 Z"
    out["Free_toolPen"] = _tool(w, "pen", "Free_toolPen", [
        _white(body + " " + rrect_d(-30, 20, 10, 10, 3)), _white(nib)])
    handle = rounded_poly([(-40, 44), (-46, 38), (-8, 0), (0, 8)], 5)
    ferrule = rounded_poly([(-10, -4), (4, 10), (12, 2), (-2, -12)], 2)
    head = "M0 -14 C4 -30 22 -44 40 -44 C40 -26 26 -8 10 0 Z"
    out["Free_toolBrush"] = _tool(w, "brush", "Free_toolBrush", [_white(handle), _white(ferrule), _white(head)])
    block = rounded_poly([(-40, 8), (-6, 42), (40, -4), (6, -38)], 8)
    out["Free_toolEraser"] = _tool(w, "eraser", "Free_toolEraser", [
        _white(block + " " + rounded_poly([(-26, 6), (-8, 24), (14, 2), (-4, -16)], 4))])
    bucket = rounded_poly([(-38, -6), (2, -38), (30, -2), (-10, 30)], 6)
    spill = "M28 -2 Q44 10 40 30 Q38 40 32 40 Q26 40 26 30 Q28 16 20 8 Z"
    out["Free_toolFill"] = _tool(w, "fill", "Free_toolFill", [
        _white(bucket), _white(spill), path("M-30 -16 Q-20 -44 8 -40", stroke=WHITE, sw=6)])
    stamp = (rrect_d(-36, 12, 72, 22, 6) + " " + rrect_d(-14, -10, 28, 24, 4) + " " + circle_d(0, -26, 17))
    out["Free_toolStamps"] = _tool(w, "stamps", "Free_toolStamps", [
        _white(stamp), _white(rrect_d(-40, 38, 80, 8, 4))])
    return out


def marks(w):
    blob = "M-13 -4 Q-14 -15 -2 -15 Q12 -16 14 -4 Q16 10 2 14 Q-12 16 -13 -4 Z"
    outline = w.svg(f"{ART}/marks/color_outline.svg", Box(-20, -20, 40, 40), [path(blob, fill=OUT, stroke=OUT, sw=7)],
                    "FreeToolColor outline")
    paint = w.svg(f"{ART}/marks/color_paint.svg", Box(-20, -20, 40, 40), [path(blob, fill=WHITE)],
                  "FreeToolColor paint, drawn white for its tint")
    shine = w.svg(f"{ART}/marks/color_shine.svg", Box(-20, -20, 40, 40),
                  [path("M-7 -8 Q-4 -11 1 -11", stroke=WHITE, sw=3, opacity=0.7)], "FreeToolColor shine")
    out = {"FreeToolColorPaint": {"kind": "clip", "children": [paint]},
           "FreeToolColor": {"kind": "clip", "children": [outline, {"class": "FreeToolColorPaint", "name": "paint"},
                                                           dict(shine, mouseEnabled=False)]}}
    frames = []
    for lit in range(3):
        dots = []
        x = -10
        for i, r in enumerate([3, 4.5, 6]):
            dots.append(circle(x, 0, r + 1.8, fill=OUT))
            dots.append(circle(x, 0, r, fill=WHITE, opacity=1 if i == lit else 0.35))
            x += 2 * r + 6
        frames.append({"children": [w.svg(f"{ART}/marks/sizes_{lit + 1}.svg", Box(-20, -10, 50, 20), dots,
                                          f"FreeToolSizes, size {lit + 1} lit")]})
    out["FreeToolSizes"] = {"kind": "clip", "frames": frames}
    return out


def palettes(w):
    out = {}
    swatch_outline = w.svg(f"{ART}/palette/swatch_outline.svg", Box(-30, -30, 60, 60), [circle(0, 0, 25, fill=OUT)],
                           "FreeColorSwatch outline")
    out["FreeColorSwatch"] = {"kind": "clip", "children": [
        w.svg(f"{ART}/palette/swatch.svg", Box(-30, -30, 60, 60), [circle(0, 0, 22, fill=WHITE)],
              "FreeColorSwatch, drawn white for its tint")]}
    shine = w.svg(f"{ART}/palette/swatch_shine.svg", Box(-30, -30, 60, 60),
                  [path("M-13 -6 Q-11 -14 -3 -16", stroke=WHITE, sw=4, opacity=0.6)], "FreeColorSwatch shine")
    out["FreeStripCell"] = {"kind": "clip", "children": [
        w.svg(f"{ART}/palette/strip_cell.svg", Box(0, 0, 40, 40), [rect(0, 0, 40, 40, fill=WHITE)],
              "FreeStripCell, drawn white for its tint")]}
    for i, r in enumerate(SIZE_RADII):
        out[f"FreeSizeDot{i + 1}"] = {"kind": "clip", "children": [
            w.svg(f"{ART}/palette/size_{i + 1}.svg", Box(-30, -30, 60, 60),
                  [circle(0, 0, 27, fill=WHITE, opacity=0.01), circle(0, 0, r, fill=OUT)], f"FreeSizeDot{i + 1}")]}

    def colours(top):
        children = []
        cell = 60
        for k, colour in enumerate(COLORS):
            place = {"x": 34 + (k % 4) * cell, "y": top + 30 + (k // 4) * cell}
            children += [dict(swatch_outline, **place),
                         {"class": "FreeColorSwatch", "name": f"swatch_{k + 1}", "tint": colour, **place},
                         dict(shine, mouseEnabled=False, **place)]
        y = top + 6 * cell + 14
        frame = w.svg(f"{ART}/palette/strips_frame_{top}.svg", Box(0, 0, 250, 150), [
            rrect_path(2, 0, 246, 84, 10), rrect_path(2, 96, 246, 50, 10)], "Free palette strips' frame")
        children.append(dict(frame, y=y - 4))
        for k, hue in enumerate(HUES):
            children.append({"class": "FreeStripCell", "name": f"hue{k + 1}", "tint": hue,
                             "x": 6 + (k % 6) * 40, "y": y + (k // 6) * 38, "scaleY": 0.95})
        for k in range(SHADES):
            children.append({"class": "FreeStripCell", "name": f"shade{k + 1}", "tint": shade_of("#FF0000", k),
                             "x": 6 + k * (240 / SHADES), "y": y + 96, "scaleX": 240 / SHADES / 40, "scaleY": 1.05})
        return children

    sizes = []
    for i in range(3):
        sizes.append({"class": f"FreeSizeDot{i + 1}", "name": f"size{i + 1}", "x": 50 + i * 75, "y": 34})
    out["SubsetFreeColorPicker"] = {"kind": "clip", "children": sizes + colours(70)}
    out["SubsetFreeFillColorPicker"] = {"kind": "clip", "children": colours(0)}
    out["SubsetFreeEraserSizes"] = {"kind": "clip", "children": [
        {"class": f"FreeSizeDot{i + 1}", "name": f"size{i + 1}", "x": 40, "y": 40 + i * 80, "scale": 1.3}
        for i in range(3)]}
    return out


def rrect_path(x, y, w, h, r):
    return path(rrect_d(x, y, w, h, r), fill=OUT)


def shade_of(hue, k):
    """The k-th of SHADES steps from nearly white through the hue to nearly black."""
    rgb = [int(hue[i:i + 2], 16) for i in (1, 3, 5)]
    t = k / (SHADES - 1) * 2 - 1  # -1 light, 0 the hue, 1 dark
    if t < 0:
        mixed = [c + (255 - c) * (-t) * 0.85 for c in rgb]
    else:
        mixed = [c * (1 - t * 0.85) for c in rgb]
    return "#" + "".join(f"{int(round(c)):02X}" for c in mixed)


def classes(w):
    out = {}
    out.update(tools(w))
    out.update(marks(w))
    out.update(palettes(w))
    return out
