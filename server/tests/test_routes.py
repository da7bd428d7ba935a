#!/usr/bin/env python3
"""The share server's routes driven over HTTP by Python's urllib and by curl, as independent clients.

Usage: test_routes.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import re
import socket
import sys
import threading
import time
import unittest
import urllib.parse

import share_support
from share_support import (FORM, PICTURE, TOO_WIDE, Server, app_base64, curl_post, form, get, python_post)

# The small picture padded to 200 KB with application segments, which decoders skip.
LARGE_PICTURE = PICTURE[:2] + b"".join(b"\xff\xef" + (65000).to_bytes(2, "big") + bytes(64998)
                                       for _ in range(3)) + PICTURE[2:]


class ShareServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server("--uploads-per-minute", "0", "--read-timeout", "1")
        cls.upload_url = cls.server.url + "/UploadFromGallery.ashx?debug=false"

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def upload(self, name, data=PICTURE):
        status, text = python_post(self.upload_url, form(text=name, imageData=app_base64(data)), FORM)
        self.assertEqual(status, 200, text)
        self.assertRegex(text, r"^" + re.escape(self.server.url) + r"/p/[0-9a-f]{32}$")
        return text

    def test_a_shared_picture_has_its_page_and_its_exact_bytes(self):
        address = self.upload("Mi cuadro")
        status, headers, jpeg = get(address + ".jpg")
        self.assertEqual((status, headers["Content-Type"]), (200, "image/jpeg"))
        self.assertEqual(jpeg, PICTURE)
        status, headers, page = get(address)
        self.assertEqual(status, 200)
        self.assertIn("default-src 'none'", headers["Content-Security-Policy"])
        self.assertIn("img-src 'self'", headers["Content-Security-Policy"])
        page = page.decode()
        self.assertIn("<h1>Mi cuadro</h1>", page)
        self.assertIn('src="/p/' + address.rsplit("/", 1)[1] + '.jpg"', page)
        self.assertIn('lang="es"', page)

    def test_names_arrive_unchanged_and_are_shown_as_text(self):
        cases = [
            ("con espacios", "con espacios"),
            ("Árbol de Begoña, ¡qué niño!", "Árbol de Begoña, ¡qué niño!"),
            ("🐱 gatito 🌈", "🐱 gatito 🌈"),
            ("a+b=c & 100%", "a+b=c &amp; 100%"),
            ('<script>alert("x")</script>', "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"),
            ("x" * 200, "x" * 200),
        ]
        # As large as the app's pictures, far past the forms a library reads by itself.
        address = self.upload("grande", LARGE_PICTURE)
        self.assertEqual(get(address + ".jpg")[2], LARGE_PICTURE)
        for name, shown in cases:
            with self.subTest(name=name):
                page = get(self.upload(name))[2].decode()
                self.assertIn("<h1>" + shown + "</h1>", page)
                self.assertNotIn("<script>", page)

    def test_every_refusal_is_a_4xx_with_a_reason_and_stores_nothing(self):
        truncated = PICTURE[: len(PICTURE) // 2]
        cases = [
            ("no text", form(imageData=app_base64(PICTURE)), FORM, 400, "text and imageData"),
            ("no imageData", form(text="x"), FORM, 400, "text and imageData"),
            ("empty body", b"", FORM, 400, "well-formed"),
            ("broken escape", b"text=a%G1&imageData=AAAA", FORM, 400, "well-formed"),
            ("pair without =", b"text&imageData=AAAA", FORM, 400, "well-formed"),
            ("a field twice", form(text="a") + b"&" + form(text="b", imageData=app_base64(PICTURE)), FORM, 400,
             "well-formed"),
            ("not UTF-8", b"text=%FF%FE&imageData=" + urllib.parse.quote(app_base64(PICTURE)).encode(), FORM, 400,
             "UTF-8"),
            ("overlong UTF-8", b"text=%C0%AF&imageData=" + urllib.parse.quote(app_base64(PICTURE)).encode(), FORM,
             400, "UTF-8"),
            ("a NUL in the name", form(text="a\0b", imageData=app_base64(PICTURE)), FORM, 400, "control characters"),
            ("a terminal escape in the name", form(text="\x1b[31mrojo", imageData=app_base64(PICTURE)), FORM, 400,
             "control characters"),
            ("a line break in the name", form(text="a\nb", imageData=app_base64(PICTURE)), FORM, 400, "control characters"),
            ("a C1 control in the name", form(text="a\u0085b", imageData=app_base64(PICTURE)), FORM, 400,
             "control characters"),
            ("201 characters", form(text="ñ" * 201, imageData=app_base64(PICTURE)), FORM, 400, "200 characters"),
            ("not Base64", form(text="x", imageData="@@@@"), FORM, 400, "Base64"),
            ("padding in the middle", form(text="x", imageData="QQ==QUFB"), FORM, 400, "Base64"),
            ("not a JPEG", form(text="x", imageData=app_base64(b"GIF89a" + b"\0" * 64)), FORM, 400, "JPEG"),
            ("a JPEG cut short", form(text="x", imageData=app_base64(truncated)), FORM, 400, "JPEG"),
            ("wider than 4096", form(text="x", imageData=app_base64(TOO_WIDE)), FORM, 400, "4096"),
            ("another body type", b'{"text":"x"}', "application/json", 415, "x-www-form-urlencoded"),
        ]
        for client in (python_post, curl_post):
            for what, body, content_type, status, reason in cases:
                with self.subTest(client=client.__name__, case=what):
                    before = self.server.stored()
                    got, text = client(self.upload_url, body, content_type)
                    self.assertEqual(got, status, text)
                    self.assertIn(reason, text)
                    self.assertEqual(text.count("\n"), 1, "one line: " + text)
                    self.assertEqual(self.server.stored(), before)

    def test_a_body_past_10_mb_is_refused_before_it_is_read(self):
        # curl waits for the go-ahead before it sends a large body, as a polite client does.
        status, text = curl_post(self.upload_url, b"text=x&imageData=" + b"A" * (10 * 1024 * 1024))
        self.assertEqual((status, text), (413, "the body is larger than 10 MB\n"))
        # A client that announces 100 GB and sends nothing is answered at once, not after a wait.
        started = time.monotonic()
        answer, closed = share_support.exchange(
            self.server.port, b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode() +
            b"\r\nContent-Length: 100000000000\r\n\r\n")
        self.assertLess(time.monotonic() - started, 1)
        self.assertEqual(share_support.statuses(answer), [413])
        self.assertTrue(closed)

    def test_unknown_pictures_are_404(self):
        for path in ["/p/" + "0" * 32, "/p/" + "0" * 32 + ".jpg", "/p/../share.db", "/p/ABC", "/nada"]:
            with self.subTest(path=path):
                self.assertEqual(get(self.server.url + path)[0], 404)

    def test_the_terms_say_what_is_kept(self):
        status, headers, page = get(self.server.url + "/Policy.html")
        self.assertEqual(status, 200)
        self.assertTrue(headers["Content-Type"].startswith("text/html"))
        page = page.decode()
        self.assertIn("Condiciones de uso", page)
        self.assertIn("la imagen del cuadro", page)
        self.assertIn("No guardamos nada sobre la niña o el niño ni sobre el dispositivo", page)

    def test_many_uploads_at_once(self):
        addresses = []
        errors = []

        def one(i):
            try:
                addresses.append(self.upload("cuadro %d" % i))
            except Exception as e:  # noqa: BLE001 - reported below
                errors.append(e)

        threads = [threading.Thread(target=one, args=(i,)) for i in range(24)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(errors, [])
        self.assertEqual(len(set(addresses)), 24)
        for address in addresses[:3]:
            self.assertEqual(get(address + ".jpg")[2], PICTURE)

    def test_a_body_cut_short_stores_nothing(self):
        before = self.server.stored()
        body = form(text="x", imageData=app_base64(PICTURE))
        with socket.create_connection(("127.0.0.1", self.server.port)) as s:
            s.sendall(("POST /UploadFromGallery.ashx?debug=false HTTP/1.1\r\nHost: x\r\nContent-Type: %s\r\n"
                       "Content-Length: %d\r\n\r\n" % (FORM, len(body))).encode() + body[: len(body) // 2])
        time.sleep(0.3)
        self.assertEqual(self.server.stored(), before)
        self.upload("después")

    def test_a_slow_client_is_dropped_and_others_are_served(self):
        with socket.create_connection(("127.0.0.1", self.server.port)) as s:
            s.sendall(b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\n")
            s.settimeout(10)
            started = time.monotonic()
            self.upload("mientras tanto")
            # Dropped: at most a refusal, then the connection closes.
            answer = b""
            while chunk := s.recv(4096):
                answer += chunk
            self.assertTrue(answer == b"" or answer.startswith(b"HTTP/1.1 4"), answer)
            self.assertLess(time.monotonic() - started, 8)


class UploadLimitTest(unittest.TestCase):
    def test_an_address_gets_a_limited_number_of_uploads_a_minute(self):
        server = Server("--uploads-per-minute", "3")
        try:
            url = server.url + "/UploadFromGallery.ashx?debug=false"
            body = form(text="x", imageData=app_base64(PICTURE))
            statuses = [python_post(url, body, FORM)[0] for _ in range(3)]
            status, text = curl_post(url, body, FORM)
            self.assertEqual(statuses, [200, 200, 200])
            self.assertEqual(status, 429, text)
            self.assertEqual(len(server.stored()), 3)
        finally:
            server.stop()


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
