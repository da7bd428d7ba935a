"""The dialog panels and their buttons.

Every panel is a card with a band of the four painter colours dripping from its top edge. The
named children that the dialogs look for (okButton, okTxt, message, title, userInput, ...) are
direct children of the panel; button labels lie over their buttons as separate text fields.
"""

import math

from art_library_svg import (BLOOM, Box, COLLAGE, GREEN, INK, OUT, PAPER, POSTER, PURPLE, SHADE, SKY, SOFT,
                             SPLATTER, SUN, WHITE, circle, fmt, path, rect, rounded_poly, rrect_d, txt)

ART = "art/dialogs"
PILL_W, PILL_H = 220, 76


def band(width, r):
    """The dripping colour band along the top edge of a card whose corners have radius r."""
    colours = [COLLAGE, POSTER, SPLATTER, BLOOM]
    seg = width / 4
    parts = []
    for i, c in enumerate(colours):
        x = i * seg
        drip_x = x + seg * (0.3 + 0.4 * ((i * 37) % 10) / 10)
        drip_len = 14 + (i * 7) % 13
        start = f"M{fmt(x)} {fmt(r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + r)} 0" if i == 0 else f"M{fmt(x)} 0"
        end = (f"H{fmt(x + seg - r)} A{fmt(r)} {fmt(r)} 0 0 1 {fmt(x + seg)} {fmt(r)} V22" if i == 3
               else f"H{fmt(x + seg)} V22")
        d = (f"{start} {end} H{fmt(drip_x + 9)} V{fmt(22 + drip_len)} "
             f"A9 9 0 0 1 {fmt(drip_x - 9)} {fmt(22 + drip_len)} V22 H{fmt(x)} Z")
        parts.append(path(d, fill=c))
    return parts


def card(w, file, width, height, what):
    """The body of a panel: its shadow, the card, the colour band and the rim."""
    r = 34
    body = [rect(6, 10, width - 12, height - 10, r, fill="#000000", opacity=0.22),
            rect(0, 0, width, height - 6, r, fill=PAPER)]
    rim = [rect(2.5, 2.5, width - 5, height - 11, r - 2, stroke=OUT, sw=5)]
    return w.svg(f"{ART}/{file}.svg", Box(0, 0, width, height), body + band(width, r) + rim, what)


def pill_svg(w, file, colour, what, width=PILL_W, height=PILL_H):
    r = height / 2 - 2
    parts = [
        rect(0, 6, width, height - 6, r, fill=SHADE[colour]),
        rect(0, 0, width, height - 6, r, fill=colour),
        rect(r * 0.7, 7, width - r * 1.4, 9, 4.5, fill=WHITE, opacity=0.35),
    ]
    return w.svg(f"{ART}/{file}.svg", Box(0, 0, width, height), parts, what)


def button_classes(w):
    return {
        "DialogOkButton": {"kind": "button", "children": [pill_svg(w, "button_ok", GREEN, "DialogOkButton")]},
        "DialogCancelButton": {"kind": "button",
                               "children": [pill_svg(w, "button_cancel", COLLAGE, "DialogCancelButton")]},
        "DialogPlainButton": {"kind": "button",
                              "children": [pill_svg(w, "button_plain", SKY, "DialogPlainButton")]},
    }


def label(name, x, y, value, width=PILL_W, size=30):
    return txt([x, y + 15, width, 46], value, size=size, color=WHITE, bold=True, name=name, kind="dynamic")


def title_field(width, y=46, value=""):
    return txt([36, y, width - 72, 48], value, size=32, color=INK, bold=True, name="title")


def message_field(width, y, height, value="", size=26):
    return txt([44, y, width - 88, height], value, size=size, color=SOFT, name="message", multiline=True,
               wrap=True)


def basic_alert(w):
    W, H = 600, 330
    bx = (W - PILL_W) / 2
    return {"kind": "panel", "children": [
        card(w, "basic_alert", W, H, "BasicAlert"),
        title_field(W),
        message_field(W, 98, 96, "Cuadro guardado correctamente"),
        {"class": "DialogOkButton", "name": "okButton", "x": bx, "y": 218},
        label("okTxt", bx, 218, "Ok"),
    ]}


def input_box(w, file, width, height, what):
    parts = [rect(0, 0, width, height, 18, fill=WHITE, stroke=OUT, sw=4),
             rect(14, height - 14, width - 28, 3, 1.5, fill="#E6DCCF")]
    # A pencil at the right end says that the name can be written here.
    px, py = width - 40, height / 2
    pencil = rounded_poly([(px - 14, py + 12), (px - 16, py + 16), (px - 12, py + 14)], 1)
    parts += [path(rounded_poly([(px - 12, py + 14), (px - 16, py + 16), (px - 14, py + 10), (px + 8, py - 12),
                                 (px + 12, py - 8)], 2), fill=SUN, stroke=OUT, sw=2.5),
              path(pencil, fill=OUT)]
    return w.svg(f"{ART}/{file}.svg", Box(0, 0, width, height), parts, what)


def save_alert(w):
    W, H = 640, 430
    return {"kind": "panel", "children": [
        card(w, "save_alert", W, H, "SaveCanvasConfirmationAlert"),
        title_field(W, value="¿Quieres guardar este cuadro?"),
        message_field(W, 98, 40, "Ponle un nombre divertido"),
        dict(input_box(w, "save_input", 480, 72, "SaveCanvasConfirmationAlert name box"), x=80, y=150),
        txt([96, 160, 408, 52], "", size=32, color=INK, align="center", kind="input", name="userInput",
            max_chars=24),
        {"class": "DialogCancelButton", "name": "cancelButton", "x": 90, "y": 272},
        label("cancelTxt", 90, 272, "No"),
        {"class": "DialogOkButton", "name": "okButton", "x": 330, "y": 272},
        label("okTxt", 330, 272, "Sí"),
    ]}


def confirmation_alert(w):
    W, H = 640, 400
    return {"kind": "panel", "children": [
        card(w, "confirmation_alert", W, H, "ConfirmationAlert"),
        title_field(W, value="Problema"),
        message_field(W, 98, 120, size=24),
        {"class": "DialogCancelButton", "name": "cancelButton", "x": 90, "y": 250},
        label("cancelTxt", 90, 250, "Cancelar"),
        {"class": "DialogOkButton", "name": "okButton", "x": 330, "y": 250},
        label("okTxt", 330, 250, "Reintentar"),
    ]}


def loading_dots(w):
    """Four paint drops hopping one after the other, looping for as long as the dialog is open."""
    colours = [COLLAGE, POSTER, SPLATTER, BLOOM]
    dots = []
    for i, c in enumerate(colours):
        rel = f"{ART}/loading_dot_{i + 1}.svg"
        dots.append(w.svg(rel, Box(-16, -16, 32, 32), [circle(0, 0, 15, fill=c, stroke=OUT, sw=2.5)],
                          f"LoadingDots drop {i + 1}"))
    frames = []
    period = 40
    keys = list(range(0, period, 5))
    for k in keys:
        children = []
        for i, d in enumerate(dots):
            phase = ((k - i * 6) % period) / period
            hop = max(0.0, math.sin(phase * math.pi * 2)) if phase < 0.5 else 0.0
            children.append(dict(d, name=f"drop{i + 1}", x=i * 46, y=round(-26 * hop, 2),
                                 scaleY=round(1 - 0.12 * (1 - hop) * (phase > 0.45), 2)))
        frames.append({"hold": 5, "tween": "linear", "children": children})
    return {"kind": "clip", "frames": frames}


def loading_dialog(w):
    W, H = 520, 260
    return {"kind": "panel", "children": [
        card(w, "loading_dialog", W, H, "LoadingDialog"),
        title_field(W, y=54, value="Compartiendo cuadro..."),
        {"class": "LoadingDots", "name": "progress", "play": True, "scale": 1.3, "x": (W - 3 * 46 * 1.3) / 2,
         "y": 172},
    ]}


# ---- picture options -----------------------------------------------------------------------------

THUMB_W = 340
THUMB_H = round(THUMB_W * 658 / 863, 2)  # the aspect of the painter canvas on the design


def option_button(w, file, cls, colour, glyph, caption):
    """A round button with its caption beside it; a tap on either is a tap on the button."""
    parts = [circle(48, 52, 46, fill=SHADE[colour]), circle(48, 46, 46, fill=colour),
             path("M18 30 A34 34 0 0 1 60 14", stroke=WHITE, sw=6, opacity=0.35)] + glyph
    child = w.svg(f"{ART}/{file}.svg", Box(0, 0, 96, 98), parts, cls)
    return {"kind": "button", "children": [
        child, txt([108, 24, 190, 46], caption, size=30, color=INK, bold=True, align="left", kind="static")]}


def option_buttons(w):
    brush = [path(rounded_poly([(24, 72), (20, 68), (48, 40), (54, 46)], 4), fill=WHITE),
             path("M50 36 C58 24 72 18 76 20 C78 26 70 40 58 46 Z", fill=WHITE),
             circle(30, 26, 5, fill=WHITE), circle(68, 62, 4, fill=WHITE)]
    can = rounded_poly([(31, 38), (65, 38), (61, 76), (35, 76)], 4)
    slots = " ".join(rrect_d(x, 45, 5, 24, 2.5) for x in (38.5, 45.5, 52.5))
    trash = [path(rrect_d(25, 28, 46, 7, 3.5), fill=WHITE), path(rrect_d(40, 21, 16, 9, 3), fill=WHITE),
             path(can + " " + slots, fill=WHITE, rule="evenodd")]
    share = [path("M48 18 L68 38 H56 V56 H40 V38 H28 Z", fill=WHITE, stroke=WHITE, sw=3),
             path("M24 52 V70 Q24 76 30 76 H66 Q72 76 72 70 V52", stroke=WHITE, sw=7)]
    return {
        "GalleryOpenButton": option_button(w, "option_open", "GalleryOpenButton", GREEN, brush, "Abrir"),
        "GalleryDeleteButton": option_button(w, "option_delete", "GalleryDeleteButton", COLLAGE, trash, "Borrar"),
        "GalleryShareButton": option_button(w, "option_share", "GalleryShareButton", SKY, share, "Compartir"),
    }


def options_dialog(w):
    W, H = 800, 672
    fx, fy = 40, 148
    frame = w.svg(f"{ART}/options_frame.svg", Box(0, 0, THUMB_W + 36, THUMB_H + 36), [
        rect(3, 7, THUMB_W + 30, THUMB_H + 29, 16, fill="#000000", opacity=0.18),
        rect(0, 0, THUMB_W + 36, THUMB_H + 32, 16, fill=BLOOM, stroke=OUT, sw=4),
        rect(12, 12, THUMB_W + 12, THUMB_H + 8, 6, fill=SHADE[BLOOM]),
    ], "GalleryItemOptionsDialog frame")
    thumb = w.svg(f"{ART}/options_thumbnail.svg", Box(0, 0, THUMB_W, THUMB_H), [
        rect(0, 0, THUMB_W, THUMB_H, 0, fill=WHITE)], "GalleryItemOptionsDialog thumbnail place")
    rows = [("openButton", "GalleryOpenButton"), ("deleteButton", "GalleryDeleteButton"),
            ("shareButton", "GalleryShareButton")]
    children = [
        card(w, "options_dialog", W, H, "GalleryItemOptionsDialog"),
        dict(input_box(w, "options_input", W - 80, 70, "GalleryItemOptionsDialog name box"), x=40, y=58),
        txt([56, 67, W - 150, 52], "", size=32, color=INK, align="center", kind="input", name="titleInput",
            max_chars=24),
        dict(frame, x=fx, y=fy),
        dict(thumb, name="thumbnail", x=fx + 18, y=fy + 16),
    ]
    for i, (name, cls) in enumerate(rows):
        children.append({"class": cls, "name": name, "x": 460, "y": fy + 2 + i * 112})
    # The adults' two ways out side by side, each as tall as the child's "Cancelar" beneath them.
    bx = (W - PILL_W) / 2
    children += [{"class": "DialogPlainButton", "name": "okButton", "x": bx, "y": H - 104},
                 label("okTxt", bx, H - 104, "Cancelar"),
                 {"class": "GalleryAdultsButton", "name": "printButton", "x": fx, "y": H - 196},
                 {"class": "GalleryUnshareButton", "name": "unshareButton", "x": W - fx - 340, "y": H - 196}]
    return {"kind": "panel", "children": children}


def adults_button(w):
    """The picture options' way to printing and saving as a file, behind the gate: a printer."""
    width, height = 340, PILL_H
    printer = [rect(14, 26, 44, 24, 5, fill=WHITE), rect(23, 15, 26, 13, 2, fill=WHITE),
               rect(23, 41, 26, 18, 2, fill=WHITE, stroke=SHADE[PURPLE], sw=2)]
    return {"kind": "button", "children": [
        pill_svg(w, "option_adults", PURPLE, "GalleryAdultsButton", width=width, height=height),
        w.svg(f"{ART}/option_adults_printer.svg", Box(0, 0, 70, height), printer, "GalleryAdultsButton printer"),
        txt([62, 19, width - 74, 42], "Imprimir o guardar", size=27, color=WHITE, bold=True, kind="static",
            mouseEnabled=False)]}


def unshare_button(w):
    """The picture options' way to take a shared picture off the web, behind the gate: the share
    arrow, struck through. Shown only for a picture that was shared."""
    width, height = 340, PILL_H
    arrow = [path("M35 15 L51 31 H42 V47 H28 V31 H19 Z", fill=WHITE),
             path("M16 54 L54 16", stroke=SHADE[COLLAGE], sw=10), path("M16 54 L54 16", stroke=WHITE, sw=5)]
    return {"kind": "button", "children": [
        pill_svg(w, "option_unshare", COLLAGE, "GalleryUnshareButton", width=width, height=height),
        w.svg(f"{ART}/option_unshare_arrow.svg", Box(0, 0, 70, height), arrow, "GalleryUnshareButton arrow"),
        txt([62, 19, width - 74, 42], "Dejar de compartir", size=27, color=WHITE, bold=True, kind="static",
            mouseEnabled=False)]}


def small_thumbnail(w, file, what):
    return w.svg(f"{ART}/{file}.svg", Box(0, 0, SMALL_W, SMALL_H), [
        rect(0, 0, SMALL_W, SMALL_H, 0, fill=WHITE)], what)


SMALL_W = 200
SMALL_H = round(SMALL_W * 658 / 863, 2)


def delete_question(w):
    """Asks before a picture and its files go: the picture, a question, "No" and "Sí"."""
    W, H = 640, 420
    tx = (W - SMALL_W) / 2
    return {"kind": "panel", "children": [
        card(w, "delete_question", W, H, "DeletePictureQuestion"),
        title_field(W, value="¿Borramos este cuadro?"),
        rect_child(w, "delete_question_frame", tx - 10, 108, SMALL_W + 20, SMALL_H + 20),
        dict(small_thumbnail(w, "delete_question_thumbnail", "DeletePictureQuestion picture place"),
             name="thumbnail", x=tx, y=118),
        {"class": "DialogCancelButton", "name": "cancelButton", "x": 90, "y": H - 120},
        label("cancelTxt", 90, H - 120, "No"),
        {"class": "DialogOkButton", "name": "okButton", "x": 330, "y": H - 120},
        label("okTxt", 330, H - 120, "Sí"),
    ]}


def rect_child(w, file, x, y, width, height):
    frame = w.svg(f"{ART}/{file}.svg", Box(0, 0, width, height), [
        rect(0, 0, width, height, 10, fill=COLLAGE, stroke=OUT, sw=3)], f"{file} frame")
    return dict(frame, x=x, y=y)


def adults_dialog(w):
    """Behind the gate: print the picture, or save it as a file in the Pictures folder."""
    W, H = 640, 360
    return {"kind": "panel", "children": [
        card(w, "adults_dialog", W, H, "PictureForAdultsDialog"),
        title_field(W, value="¿Qué hacemos con el cuadro?"),
        message_field(W, 98, 70, "Imprimirlo, o guardarlo como archivo PNG en la carpeta Imágenes", size=22),
        {"class": "DialogPlainButton", "name": "printButton", "x": 90, "y": H - 120},
        dict(label("printTxt", 90, H - 120, "Imprimir"), mouseEnabled=False),
        {"class": "DialogOkButton", "name": "fileButton", "x": 330, "y": H - 120},
        dict(label("fileTxt", 330, H - 120, "Guardar PNG"), mouseEnabled=False),
    ]}


# ---- parental gate -------------------------------------------------------------------------------

DIGIT = 78


def parental_digit(w):
    child = w.svg(f"{ART}/parental_digit.svg", Box(0, 0, DIGIT, DIGIT + 5), [
        circle(DIGIT / 2, DIGIT / 2 + 5, DIGIT / 2, fill=SHADE[PURPLE]),
        circle(DIGIT / 2, DIGIT / 2, DIGIT / 2, fill=PURPLE),
        path("M14 28 A28 28 0 0 1 44 10", stroke=WHITE, sw=5, opacity=0.35),
    ], "ParentalControlDigit")
    return {"kind": "button", "children": [
        child, txt([0, 11, DIGIT, 56], "0", size=40, color=WHITE, bold=True, name="numberTxt",
                   mouseEnabled=False)]}


def policy_check(w):
    box = [rect(0, 3, 44, 44, 10, fill="#E6DCCF"), rect(0, 0, 44, 44, 10, fill=WHITE, stroke=OUT, sw=4)]
    tick = path("M10 23 L19 32 L36 11", stroke=GREEN, sw=7)
    off = w.svg(f"{ART}/policy_check_off.svg", Box(0, 0, 44, 47), box, "ParentalPolicyCheck, not ticked")
    on = w.svg(f"{ART}/policy_check_on.svg", Box(0, 0, 44, 47), box + [tick], "ParentalPolicyCheck, ticked")
    caption = txt([58, 4, 420, 40], "Acepto las condiciones de uso", size=24, color=INK, bold=True,
                  align="left", kind="static", name="caption")
    return {"kind": "button", "frames": [
        {"label": "off", "children": [dict(off, name="box"), caption]},
        {"label": "on", "children": [dict(on, name="boxTicked"), caption]},
    ]}


def policy_button(w):
    return {"kind": "button", "children": [
        pill_svg(w, "policy_button", SKY, "ParentalPolicyButton", width=300, height=60),
        txt([0, 11, 300, 36], "Leer las condiciones", size=24, color=WHITE, bold=True)]}


GATE_W, GATE_H = 760, 620
GATE_SUM_H = 490  # the gate without the terms: the sum alone


def parental_control(w, terms=True):
    W, H = GATE_W, GATE_H if terms else GATE_SUM_H
    name, file = ("ParentalControl", "parental_control") if terms else ("ParentalControlSum", "parental_control_sum")
    children = [
        card(w, file, W, H, name),
        txt([36, 44, W - 72, 50], "Solo para personas adultas", size=32, color=INK, bold=True, kind="static"),
        txt([70, 92, W - 140, 76], "Para compartir el cuadro, resuelve la suma y acepta las condiciones de uso.",
            size=22, color=SOFT, multiline=True, wrap=True, name="captionTxt"),
        dict(input_box_plain(w), x=(W - 320) / 2, y=172),
        txt([(W - 320) / 2 + 10, 174, 300, 72], "", size=48, color=INK, bold=True, name="resultTxt"),
    ]
    gap = 18
    x0 = (W - 5 * DIGIT - 4 * gap) / 2
    order = [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]
    for i, d in enumerate(order):
        row, col = divmod(i, 5)
        children.append({"class": "ParentalControlDigit", "name": f"btnCP_{d}", "texts": {"numberTxt": str(d)},
                         "x": x0 + col * (DIGIT + gap), "y": 270 + row * (DIGIT + 16)})
    if terms:
        children += [
            {"class": "ParentalPolicyCheck", "name": "policyCheck", "x": 150, "y": 468},
            {"class": "ParentalPolicyButton", "name": "policyButton", "x": (W - 300) / 2, "y": 532},
        ]
    return {"kind": "panel", "children": children}


def input_box_plain(w):
    return w.svg(f"{ART}/parental_result_box.svg", Box(0, 0, 320, 82), [
        rect(0, 4, 320, 78, 20, fill="#E6DCCF"), rect(0, 0, 320, 78, 20, fill=WHITE, stroke=OUT, sw=4)],
        "ParentalControl answer box")


def classes(w):
    out = button_classes(w)
    out.update(option_buttons(w))
    out.update({
        "BasicAlert": basic_alert(w),
        "SaveCanvasConfirmationAlert": save_alert(w),
        "ConfirmationAlert": confirmation_alert(w),
        "LoadingDots": loading_dots(w),
        "LoadingDialog": loading_dialog(w),
        "GalleryItemOptionsDialog": options_dialog(w),
        "GalleryAdultsButton": adults_button(w),
        "GalleryUnshareButton": unshare_button(w),
        "DeletePictureQuestion": delete_question(w),
        "PictureForAdultsDialog": adults_dialog(w),
        "ParentalControlDigit": parental_digit(w),
        "ParentalPolicyCheck": policy_check(w),
        "ParentalPolicyButton": policy_button(w),
        "ParentalControl": parental_control(w),
        "ParentalControlSum": parental_control(w, terms=False),
    })
    return out
