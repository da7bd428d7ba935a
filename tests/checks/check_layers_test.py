#!/usr/bin/env python3
"""The layer check fails on every include that reaches a layer it may not use, however it is spelt."""
import pathlib
import subprocess
import sys
import tempfile

check = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check-layers"

CMAKE = """\
smudge_layer(signals)
smudge_layer(display   LIBS smudge_signals Qt6::Gui)
smudge_layer(kestrel   LIBS smudge_display)
smudge_layer(smudge    LIBS smudge_kestrel)
"""

# (file, include line, the problem it must raise or None)
CASES = [
    ("display/Stage.cpp", "#include <smudge/views/GalleryScreen.h>", "display may not include"),
    ("display/Stage.cpp", '#include "../smudge/views/GalleryScreen.h"', "display may not include"),
    ("smudge/canvas/Canvas.cpp", '#include "../views/GalleryScreen.h"', "stands above it"),
    ("smudge/storage/Store.cpp", '#include "smudge/canvas/Canvas.h"', "stands above it"),
    ("smudge/canvas/Canvas.cpp", '#include "smudge/storage/Store.h"', None),
    ("kestrel/Kestrel.cpp", "#include <qstring.h>", "Qt header <qstring.h> outside"),
    ("kestrel/Kestrel.cpp", "#include <QString>", "Qt header <QString> outside"),
    ("smudge/canvas/Canvas.cpp", "#include <smudge/views/ScreenRegistry.h>", None),
    ("smudge/views/HomeScreen.cpp", '#include "GalleryScreen.h"', None),
    ("kestrel/Kestrel.cpp", '#include "display/Stage.h"', None),
    ("display/Stage.cpp", "#include <QImage>", None),
    ("display/Stage.cpp", "#include <vector>", None),
]


def tree(folder, file, line):
    for header in ["smudge/views/GalleryScreen.h", "smudge/views/HomeScreen.h", "smudge/views/ScreenRegistry.h",
                   "smudge/canvas/Canvas.h", "smudge/storage/Store.h", "display/Stage.h", "kestrel/Kestrel.h", "signals/Signal.h"]:
        (folder / "src" / header).parent.mkdir(parents=True, exist_ok=True)
        (folder / "src" / header).write_text("#pragma once\n")
    (folder / "CMakeLists.txt").write_text(CMAKE)
    (folder / "src" / file).write_text(line + "\n")


failures = []
for file, line, expected in CASES:
    with tempfile.TemporaryDirectory() as folder:
        tree(pathlib.Path(folder), file, line)
        run = subprocess.run([sys.executable, str(check), folder], capture_output=True, text=True)
    if expected is None and run.returncode != 0:
        failures.append(f"{file}: {line}: refused: {run.stdout.strip()}")
    elif expected is not None and (run.returncode == 0 or expected not in run.stdout):
        failures.append(f"{file}: {line}: expected '{expected}', got rc {run.returncode}: {run.stdout.strip()}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
