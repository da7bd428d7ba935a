#!/usr/bin/env python3
"""Runs share_tour.txt on the real app against the real share server, started here on a free
port with one upload a minute allowed; then checks what the browser was sent to and what the
server serves there: the picture's exact bytes and its name as text. Then unshare_tour.txt takes the
picture off the web from the same gallery, and the server must answer 410 for it.

Usage: run_share_tour.py APP SERVER SCRIPT WORK [APP FLAGS...]
"""

import glob
import html
import json
import os
import re
import shutil
import subprocess
import sys
import urllib.error
import urllib.request

app, server_program, script, work = sys.argv[1:5]
extra_flags = sys.argv[5:]
# The words looked for below are the Spanish ones; a run in another language checks the rest.
spanish = "--language" not in extra_flags
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
NAME = "Sol & <b>Luna</b>"


def fail(reason):
    sys.exit(f"{script}: {reason}")


def texts(tree_file, name):
    """The texts of every object with that name in a tree dump, or of every object when None."""
    found = []

    def walk(o):
        if name is None or o.get("name") == name:
            if "text" in o:
                found.append(o["text"])
        for child in o.get("children", []):
            walk(child)

    with open(os.path.join(work, tree_file), encoding="utf-8") as f:
        walk(json.load(f))
    return found


server = subprocess.Popen([server_program, "--listen", "127.0.0.1:0", "--data-dir", os.path.join(work, "server"),
                           "--uploads-per-minute", "1"], stdout=subprocess.PIPE, text=True)
try:
    match = re.match(r"listening on (\S+)", server.stdout.readline())
    if not match:
        fail("the share server did not start")
    base = match.group(1)
    def run_app(tour):
        run = subprocess.run([app, "--headless", "--script", tour, "--data-dir", os.path.join(work, "data"),
                              "--analytics-log", os.path.join(work, "hits.jsonl"), "--seed", "20",
                              "--web-host", base, "--browser-log", os.path.join(work, "browser.log")] +
                             extra_flags, cwd=work)
        if run.returncode != 0:
            fail(f"the app failed on {os.path.basename(tour)} ({run.returncode})")

    run_app(script)

    if texts("gate2_again.json", "resultTxt") != ["8+6=1"]:
        fail("the gate came back without the digit typed: %s" % texts("gate2_again.json", "resultTxt"))
    policy = " ".join(texts("policy.json", None))
    for words in ("Condiciones de uso", "la imagen del cuadro", "nada sobre la niña o el niño"):
        if spanish and words not in policy:
            fail(f"the terms page lacks '{words}'")

    with open(os.path.join(work, "browser.log"), encoding="utf-8") as f:
        opened = f.read().splitlines()
    if len(opened) != 1 or not re.fullmatch(re.escape(base) + r"/p/[0-9a-f]{32}", opened[0]):
        fail(f"the browser was sent to {opened}")
    stored = glob.glob(os.path.join(work, "server", "pictures", "*.jpg"))
    if len(stored) != 1:
        fail(f"the server holds {len(stored)} pictures, not one")

    with urllib.request.urlopen(opened[0] + ".jpg") as answer:
        served = answer.read()
    pictures = glob.glob(os.path.join(work, "data", "contents", "*.jpg"))
    with open(pictures[0], "rb") as f:
        if len(pictures) != 1 or served != f.read():
            fail("the served picture is not the saved one")
    with urllib.request.urlopen(opened[0]) as answer:
        page = answer.read().decode()
    with open(os.path.join(work, "shared_page.html"), "w", encoding="utf-8") as f:
        f.write(page)
    if "<h1>" + html.escape(NAME) + "</h1>" not in page or "<b>" in page:
        fail("the page does not show the name as text")

    run_app(os.path.join(os.path.dirname(script), "unshare_tour.txt"))
    for address in (opened[0], opened[0] + ".jpg"):
        try:
            urllib.request.urlopen(address)
            fail(f"{address} is still served after the picture was taken off the web")
        except urllib.error.HTTPError as error:
            if error.code != 410:
                fail(f"{address} answers {error.code}, not 410")
    if glob.glob(os.path.join(work, "server", "pictures", "*.jpg")):
        fail("the server still holds the picture taken off the web")
    if spanish and "Cuadro retirado" not in texts("unshared.json", None):
        fail("the adult was not told that the picture was taken off the web")
finally:
    server.terminate()
    server.wait(timeout=10)
    server.stdout.close()
