#!/usr/bin/env python3
"""What the share server keeps and what it refuses to: pictures that would cost too much to check,
the upload limit per sender (behind trusted proxies, by IPv6 network, counting every decoded upload,
uploads at once included), what killed writes leave behind, at start and while serving, the free space kept, pictures taken down on request, and what the
log and the caches are told.

Usage: test_store.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import contextlib
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import share_support
from share_support import FORM, PICTURE, UPLOAD_PATH, Server, curl_post, form, get, python_post, upload_body


def upload(server, name="x", data=PICTURE, headers=None):
    status, text = python_post(server.upload_url, upload_body(name, data), headers=headers)
    return status, text


def cjpeg(*flags, side=4096, gray=True):
    """A JPEG made by libjpeg-turbo's own encoder from a flat picture."""
    if not shutil.which("cjpeg"):
        raise unittest.SkipTest("cjpeg (libjpeg-turbo-progs) is not installed")
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "in.pnm")
        with open(source, "wb") as f:
            if gray:
                f.write(b"P5\n%d %d\n255\n" % (side, side) + bytes([128]) * (side * side))
            else:
                f.write(b"P6\n%d %d\n255\n" % (side, side) + bytes([200, 120, 40]) * (side * side))
        out = subprocess.run(["cjpeg", *flags, source], capture_output=True, check=True)
        return out.stdout


class PictureCheckTest(unittest.TestCase):
    def test_progressive_files_with_too_many_scans_are_refused_at_once(self):
        # 100 scans, the most the encoder writes: every band of coefficients and its refinement apart.
        script = ["0: 0 0 0 1;", "0: 0 0 1 0;"] + ["0: %d %d 0 1;" % (k, k) for k in range(1, 64)] + \
                 ["0: %d %d 1 0;" % (k, k) for k in range(1, 35)] + ["0: 35 63 1 0;"]
        with tempfile.NamedTemporaryFile("w", suffix=".txt") as scans:
            scans.write("\n".join(script) + "\n")
            scans.flush()
            bomb = cjpeg("-grayscale", "-scans", scans.name)
        camera = cjpeg("-progressive", side=640, gray=False)
        with Server("--uploads-per-minute", "0") as server:
            started = time.monotonic()
            status, text = upload(server, data=bomb)
            self.assertEqual((status, text), (400, "the picture has more than 32 scans\n"))
            self.assertLess(time.monotonic() - started, 0.5)
            self.assertEqual(server.stored(), [])
            # A progressive file as cameras write it is a picture like any other.
            status, text = upload(server, data=camera)
            self.assertEqual(status, 200, text)


class UploadLimitTest(unittest.TestCase):
    def test_every_decoded_upload_counts(self):
        with Server("--uploads-per-minute", "3") as server:
            # Refused before any decode: free.
            refused = [python_post(server.upload_url, form(text="x", imageData="@@@@"))[0] for _ in range(5)]
            # Decoded and refused: counted as a stored one is.
            broken = upload(server, data=PICTURE[:len(PICTURE) // 2])[0]
            stored = [upload(server)[0] for _ in range(2)]
            self.assertEqual(refused, [400] * 5)
            self.assertEqual(broken, 400)
            self.assertEqual(stored, [200] * 2)
            self.assertEqual(upload(server)[0], 429)
            self.assertEqual(len(server.stored()), 2)

    def test_uploads_at_once_do_not_pass_the_limit_together(self):
        with Server("--uploads-per-minute", "20") as server:
            self.assertEqual(burst(server.upload_url, 60), [200] * 20 + [429] * 40)
            self.assertEqual(len(server.stored()), 20)

    def test_senders_behind_a_trusted_proxy_are_told_apart(self):
        def sends(server, forwarded):
            return [upload(server, headers={"X-Forwarded-For": f})[0] for f in forwarded]

        with Server("--uploads-per-minute", "2", "--trusted-proxy", "10.9.9.9", "127.0.0.0/8") as server:
            self.assertEqual(sends(server, ["203.0.113.5"] * 3), [200, 200, 429])
            # Another sender behind the same proxy has a limit of its own ...
            self.assertEqual(sends(server, ["203.0.113.6"]), [200])
            # ... and what a sender writes in front of the proxy's entry changes nothing.
            self.assertEqual(sends(server, ["198.51.100.1, 203.0.113.5", "203.0.113.5, 10.9.9.9"]), [429, 429])
            # Addresses of one IPv6 /64 are one sender; the next /64 is another.
            self.assertEqual(sends(server, ["2001:db8:1:2::a", "2001:db8:1:2::b", "2001:db8:1:2:ffff::1",
                                            "2001:db8:1:3::a"]), [200, 200, 429, 200])
            # An IPv4 address written IPv4-mapped is that IPv4 address, not one IPv6 /64 for all of them.
            self.assertEqual(sends(server, ["::ffff:198.51.100.7", "::ffff:198.51.100.8", "198.51.100.7",
                                            "::ffff:198.51.100.7", "::FFFF:c633:6408"]), [200, 200, 200, 429, 200])
        with Server("--uploads-per-minute", "2") as server:
            # Without a trusted proxy anyone's X-Forwarded-For is ignored.
            self.assertEqual(sends(server, ["203.0.113.1", "203.0.113.2", "203.0.113.3"]), [200, 200, 429])

    def test_clients_of_one_ipv6_64_share_one_limit(self):
        # Real connections from addresses of the test's own network: two ends of one /64, and the next /64.
        (near, far), next_over = share_support.SAME_64, share_support.NEXT_64
        with share_support.two_ipv6_networks(), \
                Server("--uploads-per-minute", "2", listen="[::]:0") as server:
            ipv4_url = "http://127.0.0.1:%d" % server.port + UPLOAD_PATH

            def send(source):
                url = ipv4_url if "." in source else server.upload_url
                return curl_post(url, upload_body(), FORM, "--interface", source)[0]

            cases = [(near, 200), (far, 200), (near, 429), (next_over, 200), (next_over, 200), (far, 429),
                     # IPv4 clients of the same socket are told apart by their whole address.
                     ("127.0.0.2", 200), ("127.0.0.2", 200), ("127.0.0.3", 200)]
            expected = [status for _, status in cases]
            self.assertEqual([send(source) for source, _ in cases], expected)
            self.assertEqual(len(server.stored()), expected.count(200))


def burst(url, count):
    """Uploads from one address all at once; their statuses, sorted."""
    start = threading.Barrier(count)
    answered = []

    def one():
        start.wait()
        answered.append(python_post(url, upload_body(), timeout=60)[0])

    threads = [threading.Thread(target=one) for _ in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return sorted(answered)


class LeftoverTest(unittest.TestCase):
    def test_what_killed_writes_leave_is_swept_at_start(self):
        data = tempfile.mkdtemp(prefix="share-test-")
        try:
            for _ in range(4):
                server = Server("--uploads-per-minute", "0", data_dir=data)
                share_support.kill_during_uploads(server, 0.3)
                server.stop()
            pictures = os.path.join(data, "pictures")
            # A killed write of every kind, as it would be found: a file still being written, a picture
            # whose row never came, and a young file of a write that may still be under way.
            old = time.time() - 600
            for name, age in (("a" * 32 + ".jpg.part", old), ("b" * 32 + ".jpg", old), ("c" * 32 + ".jpg.part", None)):
                with open(os.path.join(pictures, name), "wb") as f:
                    f.write(PICTURE)
                if age:
                    os.utime(os.path.join(pictures, name), (age, age))
            for name in os.listdir(pictures):
                if name != "c" * 32 + ".jpg.part":
                    os.utime(os.path.join(pictures, name), (old, old))
            # And a row whose picture lost its name: rows and names are made durable side by side.
            with contextlib.closing(sqlite3.connect(os.path.join(data, "share.db"))) as index, index:
                index.execute("INSERT INTO pictures (id, name, bytes, created) VALUES (?, 'x', 1, 0)", ("d" * 32,))
            with Server(data_dir=data) as server:
                for unlisted in ("/p/" + "d" * 32, "/p/" + "d" * 32 + ".jpg"):
                    self.assertEqual(get(server.url + unlisted)[0], 404, unlisted)
                left = server.stored()
                self.assertIn("c" * 32 + ".jpg.part", left)
                left.remove("c" * 32 + ".jpg.part")
                self.assertNotIn("b" * 32 + ".jpg", left)
                self.assertTrue(all(name.endswith(".jpg") for name in left), left)
                for name in left:
                    self.assertEqual(get(server.url + "/p/" + name)[0], 200, name)
                self.assertIn("swept", server.log())
        finally:
            shutil.rmtree(data, ignore_errors=True)

    def test_what_a_crash_just_before_the_start_left_goes_while_serving(self):
        with Server("--sweep-seconds", "1") as server:
            kept = upload(server)[1].rsplit("/", 1)[1] + ".jpg"
            pictures = os.path.join(server.data, "pictures")
            # Left moments before the start: too young for the start's sweep, old enough two seconds on.
            almost = time.time() - 300 + 2
            for name in ("e" * 32 + ".jpg", "f" * 32 + ".jpg.part"):
                with open(os.path.join(pictures, name), "wb") as f:
                    f.write(PICTURE)
                os.utime(os.path.join(pictures, name), (almost, almost))
            young = "a" * 32 + ".jpg.part"
            with open(os.path.join(pictures, young), "wb") as f:
                f.write(PICTURE)
            self.assertTrue(share_support.wait_until(lambda: server.stored() == sorted([kept, young]), 10),
                            server.stored())
            self.assertEqual(get(server.url + "/p/" + kept)[0], 200)
            self.assertIn("swept", server.log())


class KeepingTest(unittest.TestCase):
    def test_uploads_stop_at_the_free_space_floor_and_pages_keep_serving(self):
        data = tempfile.mkdtemp(prefix="share-test-")
        try:
            with Server(data_dir=data) as server:
                address = upload(server)[1]
            path = address[address.index("/p/"):]
            with Server("--min-free-mb", "100000000", data_dir=data) as server:
                status, text = upload(server)
                self.assertEqual((status, text), (507, "the server is short of space; try again later\n"))
                self.assertEqual(get(server.url + path)[0], 200)
                self.assertEqual(get(server.url + path + ".jpg")[2], PICTURE)
                self.assertEqual(len(server.stored()), 1)
        finally:
            shutil.rmtree(data, ignore_errors=True)

    def test_an_index_locked_past_its_wait_stores_nothing_and_the_log_says_why(self):
        with Server("--uploads-per-minute", "0") as server:
            index = sqlite3.connect(os.path.join(server.data, "share.db"), isolation_level=None)
            index.execute("BEGIN IMMEDIATE")
            try:
                status, text = upload(server)
            finally:
                index.execute("ROLLBACK")
                index.close()
            self.assertEqual((status, text), (500, "the picture could not be stored\n"))
            self.assertEqual(server.stored(), [])
            self.assertIn("could not list pictures in the index: database is locked", server.log())

    def test_a_picture_taken_down_answers_410(self):
        with Server() as server:
            address = upload(server, "para borrar")[1]
            kept = upload(server, "se queda")[1]
            picture_id = address.rsplit("/", 1)[1]
            take_down = [share_support.SERVER, "delete", picture_id, "--data-dir", server.data]
            done = subprocess.run(take_down, capture_output=True, text=True)
            self.assertEqual((done.returncode, done.stdout), (0, "deleted %s\n" % picture_id), done.stderr)
            self.assertEqual(get(address)[0], 410)
            self.assertIn("Cuadro retirado", get(address)[2].decode())
            self.assertEqual(get(address + ".jpg")[0], 410)
            self.assertEqual(get(kept + ".jpg")[2], PICTURE)
            self.assertNotIn(picture_id + ".jpg", server.stored())
            for again in (take_down, [share_support.SERVER, "delete", "../share.db", "--data-dir", server.data]):
                self.assertEqual(subprocess.run(again, capture_output=True).returncode, 1)

    def test_caches_may_keep_a_picture_a_day_and_the_log_keeps_no_id(self):
        with Server() as server:
            address = upload(server)[1]
            picture_id = address.rsplit("/", 1)[1]
            headers = get(address + ".jpg")[1]
            self.assertEqual(headers["Cache-Control"], "public, max-age=86400")
            server.process.send_signal(signal.SIGTERM)
            server.process.wait(timeout=10)
            log = server.log()
            self.assertIn(picture_id[:6], log)
            self.assertNotIn(picture_id[:12], log)


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
