#!/usr/bin/env python3
"""A shared page as a real browser shows it: headless Chromium opens it at a phone's size and at a
desktop's, and its screenshots must show the picture and the name, while the server's log shows the
page asking for nothing but itself, its picture and its style sheet.

Usage: test_browser.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import share_support
from share_support import Server, python_post, upload_body

# A colour the page's own style never uses, so every pixel near it is the picture's.
PICTURE_RGB = (20, 150, 230)
INK_RGB = (0x3E, 0x37, 0x33)  # the page's text
NAME = "Mi casa azul"
SIZES = {"phone": (390, 844), "desktop": (1280, 800)}


def chromium():
    for name in ("chromium", "chromium-browser"):
        if shutil.which(name):
            return shutil.which(name)
    raise unittest.SkipTest("Chromium is not installed (Debian's package chromium)")


def flat_jpeg(width, height, rgb):
    if not shutil.which("cjpeg"):
        raise unittest.SkipTest("cjpeg (libjpeg-turbo-progs) is not installed")
    pixels = b"P6\n%d %d\n255\n" % (width, height) + bytes(rgb) * (width * height)
    return subprocess.run(["cjpeg", "-quality", "95"], input=pixels, capture_output=True, check=True).stdout


def near(pixel, rgb, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, rgb))


class SharedPageInABrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        try:
            from PIL import Image
        except ImportError:
            raise unittest.SkipTest("python3-pil is not installed")
        cls.Image = Image
        cls.browser = chromium()
        cls.profile = tempfile.mkdtemp(prefix="share-browser-")
        probe = cls.screenshot("about:blank", (200, 200), os.path.join(cls.profile, "probe.png"))
        if probe.returncode != 0 or not os.path.exists(os.path.join(cls.profile, "probe.png")):
            shutil.rmtree(cls.profile, ignore_errors=True)
            raise unittest.SkipTest("headless Chromium cannot run here: " + probe.stderr[-300:])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.profile, ignore_errors=True)

    @classmethod
    def screenshot(cls, url, size, out):
        # As root Chromium runs only without its sandbox; the page is our own, on loopback.
        flags = ["--headless", "--disable-gpu", "--hide-scrollbars", "--no-first-run", "--mute-audio",
                 # A profile of its own each time: its cache would keep the picture from the last.
                 "--user-data-dir=" + tempfile.mkdtemp(dir=cls.profile), "--window-size=%d,%d" % size,
                 "--screenshot=" + out]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        return subprocess.run([cls.browser, *flags, url], capture_output=True, text=True, timeout=120)

    def test_the_page_shows_the_picture_and_the_name_and_asks_for_nothing_else(self):
        with Server("--uploads-per-minute", "0", "--log-requests") as server:
            status, address = python_post(server.upload_url, upload_body(NAME, flat_jpeg(863, 658, PICTURE_RGB)))
            self.assertEqual(status, 200, address)
            prefix = address.rsplit("/", 1)[1][:6]
            for device, (width, height) in SIZES.items():
                with self.subTest(device=device):
                    logged = len(server.log())
                    out = os.path.join(self.profile, device + ".png")
                    run = self.screenshot(address, (width, height), out)
                    self.assertEqual(run.returncode, 0, run.stderr[-500:])
                    self.check_picture_and_name(self.Image.open(out).convert("RGB"), width)
                    asked = re.findall(r"smudge-share-server: (\w+ \w+(?: \w+\.\.\.)? \d+)\n",
                                       server.log()[logged:])
                    self.assertEqual(sorted(asked), sorted(["GET page %s... 200" % prefix,
                                                            "GET picture %s... 200" % prefix,
                                                            "GET style 200"]))

    def check_picture_and_name(self, shot, width):
        pixels = shot.load()
        columns, rows = shot.size
        picture = [(x, y) for y in range(0, rows, 2) for x in range(0, columns, 2)
                   if near(pixels[x, y], PICTURE_RGB, 12)]
        self.assertTrue(picture, "no pixel of the picture shows")
        left, right = min(x for x, _ in picture), max(x for x, _ in picture)
        top, bottom = min(y for _, y in picture), max(y for _, y in picture)
        # Whole, at its own shape, and as wide as the page lets it be: most of a phone's width, its own
        # 863 pixels less the frame on a desktop.
        self.assertGreater(right - left, min(0.75 * width, 780))
        self.assertAlmostEqual((bottom - top) / (right - left), 658 / 863, delta=0.03)
        filled = len(picture) / (((right - left) // 2 + 1) * ((bottom - top) // 2 + 1))
        self.assertGreater(filled, 0.97)
        # The name is the heading above it, centred over it.
        ink = [x for y in range(top) for x in range(columns) if near(pixels[x, y], INK_RGB, 40)]
        self.assertGreater(len(ink), 150, "the name does not show above the picture")
        self.assertAlmostEqual((min(ink) + max(ink)) / 2, (left + right) / 2, delta=12)


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
