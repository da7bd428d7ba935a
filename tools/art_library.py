#!/usr/bin/env python3
"""Draws the app's own artwork of Smudge and writes the library manifest.

Writes the SVG drawings under assets/art/chrome/, assets/art/dialogs/ and assets/art/scenes/, and
assets/library.json with the classes that use them; library.json includes painters.json (the
painters' artwork, tools/art_painters.py) and sounds.json (the sounds). The format is told in
assets/README.md.

- chrome (art_library_chrome.py): toolbar background, title, toolbar buttons, tools, palette
  panel, page dot, camera switch;
- dialogs (art_library_dialogs.py): the alert panels, the picture options, the parental gate;
- scenes (art_library_scenes.py): the intro, the home tiles, the information pages;
- free (art_library_free.py): the free-drawing painter's tools, their marks and its palettes.

Run from anywhere:  python3 tools/art_library.py
The drawings are plain SVG and may be edited by hand afterwards; running this again overwrites them.
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_library_chrome as chrome  # noqa: E402
import art_library_dialogs as dialogs  # noqa: E402
import art_library_free as free  # noqa: E402
import art_library_scenes as scenes  # noqa: E402
from art_library_svg import Writer  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")


def main():
    # These folders hold only what this script draws: start them afresh, so no stale drawing stays.
    for folder in (chrome.ART, dialogs.ART, scenes.ART, free.ART):
        shutil.rmtree(os.path.join(ASSETS, folder), ignore_errors=True)
    w = Writer(ASSETS)
    classes = {}
    for module in (chrome, dialogs, scenes, free):
        for name, entry in module.classes(w).items():
            if name in classes:
                raise SystemExit(f"{name} is drawn twice")
            classes[name] = entry
    manifest = {"include": ["painters.json", "sounds.json"], "classes": dict(sorted(classes.items()))}
    with open(os.path.join(ASSETS, "library.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"{len(classes)} classes, {len(w.written)} drawings")


if __name__ == "__main__":
    main()
