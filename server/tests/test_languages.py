#!/usr/bin/env python3
"""The share server's pages in the reader's language, driven over HTTP: the terms of use in each of
its languages by Accept-Language, the picture's page and its neighbours, Spanish for any other reader.

Usage: test_languages.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import os
import re
import sys
import unittest
import urllib.error
import urllib.request

import share_support
from share_support import FORM, Server, exchange, python_post, upload_body

TERMS = os.path.join(share_support.HERE, "..", "..", "assets", "terms")
# Each language: the header a browser of its readers sends, the tag and file of its terms, and the
# words of its picture page.
LANGUAGES = [
    ("es-ES,es;q=0.9", "es", "es", "Pintado con Smudge y compartido por una persona adulta."),
    ("en-GB,en;q=0.8", "en", "en", "Painted with Smudge and shared by an adult."),
    ("fr-CA", "fr", "fr", "Peint avec Smudge et partagé par un adulte."),
    ("de-CH, de;q=0.9", "de", "de", "Mit Smudge gemalt und von einem Erwachsenen geteilt."),
    ("it", "it", "it", "Dipinto con Smudge e condiviso da un adulto."),
    ("pt", "pt-BR", "pt_BR", "Pintado com o Smudge e compartilhado por um adulto."),
    ("ca-ES", "ca", "ca", "Pintat amb Smudge i compartit per una persona adulta."),
]


def terms_of(file):
    with open(os.path.join(TERMS, file + ".html"), encoding="utf-8") as f:
        return f.read()


def get(url, language=None):
    request = urllib.request.Request(url, headers={"Accept-Language": language} if language is not None else {})
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.status, answer.headers, answer.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read().decode()


class LanguagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server("--uploads-per-minute", "0")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def assertInLanguage(self, headers, page, tag):
        self.assertEqual(headers["Content-Language"], tag)
        self.assertEqual(headers["Vary"], "Accept-Language")
        self.assertIn('<html lang="%s">' % tag, page)

    def test_the_terms_come_in_the_language_asked_for(self):
        for header, tag, file, _ in LANGUAGES:
            with self.subTest(header=header):
                status, headers, page = get(self.server.url + "/Policy.html", header)
                self.assertEqual(status, 200)
                self.assertInLanguage(headers, page, tag)
                self.assertIn(terms_of(file), page)
                title = re.search(r"<h1>(.*)</h1>", terms_of(file)).group(1)
                self.assertIn("<title>%s · Smudge</title>" % title, page)
                self.assertIn("max-age", headers["Cache-Control"])

    def test_a_reader_asking_for_none_of_ours_gets_spanish(self):
        spanish = terms_of("es")
        for header in [None, "", "ja, zh;q=0.9", "en;q=0", "*;q=0", "de;q=2", "x" * 8000, "de-" + "a" * 9]:
            with self.subTest(header=header if header is None else header[:40]):
                status, headers, page = get(self.server.url + "/Policy.html", header)
                self.assertEqual(status, 200)
                self.assertInLanguage(headers, page, "es")
                self.assertIn(spanish, page)

    def test_every_accept_language_line_counts(self):
        request = (b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n"
                   b"Accept-Language: ja\r\nAccept-Language: it;q=0.5, es;q=0.1\r\n\r\n")
        answer, _ = exchange(self.server.port, request)
        head, _, body = answer.partition(b"\r\n\r\n")
        self.assertIn(b"\r\nContent-Language: it\r\n", head)
        self.assertIn(terms_of("it").encode(), body)

    def test_the_picture_page_and_its_neighbours_speak_the_readers_language(self):
        status, address = python_post(self.server.upload_url, upload_body(name="Mi casa"), FORM)
        self.assertEqual(status, 200, address)
        for header, tag, file, shared_by in LANGUAGES:
            with self.subTest(header=header):
                status, headers, page = get(address, header)
                self.assertEqual(status, 200)
                self.assertInLanguage(headers, page, tag)
                self.assertIn(shared_by, page)
                title = re.search(r"<h1>(.*)</h1>", terms_of(file)).group(1)
                self.assertIn('<a href="/Policy.html">%s</a>' % title, page)
                self.assertEqual(headers["Cache-Control"], "no-cache")
        missing = [("de", "Bild nicht gefunden"), ("pt-BR", "Desenho não encontrado"), (None, "Cuadro no encontrado")]
        for header, heading in missing:
            with self.subTest(missing=header):
                status, headers, page = get(self.server.url + "/p/" + "0" * 32, header)
                self.assertEqual(status, 404)
                self.assertIn("<h1>%s</h1>" % heading, page)

    def test_a_picture_without_a_name_is_called_so_in_the_readers_language(self):
        status, address = python_post(self.server.upload_url, upload_body(name=""), FORM)
        self.assertEqual(status, 200, address)
        for header, untitled in [("fr", "Un dessin de Smudge"), ("ca", "Un quadre de Smudge"),
                                 ("ja", "Un cuadro de Smudge")]:
            with self.subTest(header=header):
                self.assertIn("<h1>%s</h1>" % untitled, get(address, header)[2])


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
