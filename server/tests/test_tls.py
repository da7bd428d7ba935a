#!/usr/bin/env python3
"""The share server on its own at the edge: HTTPS with a certificate made here by openssl, and a
listening socket handed over by systemd (through systemd-socket-activate, as a .socket unit does).

Usage: test_tls.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import os
import re
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.request
import warnings

import share_support
from share_support import FORM, PICTURE, Server, exchange, free_port, statuses, upload_body


class TlsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("openssl"):
            raise unittest.SkipTest("openssl is not installed")
        cls.folder = tempfile.mkdtemp(prefix="share-tls-")
        cls.cert = os.path.join(cls.folder, "cert.pem")
        cls.key = os.path.join(cls.folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                        "-keyout", cls.key, "-out", cls.cert, "-days", "2", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=IP:127.0.0.1"], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def test_uploads_and_pages_over_https_with_its_own_certificate(self):
        with Server("--tls-cert", self.cert, "--tls-key", self.key, scheme="https") as server:
            self.assertTrue(server.url.startswith("https://127.0.0.1:"))
            trusting = ssl.create_default_context(cafile=self.cert)
            request = urllib.request.Request(server.upload_url, data=upload_body("segura"), method="POST",
                                             headers={"Content-Type": FORM})
            with urllib.request.urlopen(request, context=trusting, timeout=10) as answer:
                address = answer.read().decode()
            self.assertTrue(address.startswith(server.url + "/p/"), address)
            with urllib.request.urlopen(address + ".jpg", context=trusting, timeout=10) as answer:
                self.assertEqual(answer.read(), PICTURE)
            # A client that does not know the certificate is turned away by its own checks ...
            with self.assertRaises(urllib.error.URLError):
                urllib.request.urlopen(server.url + "/Policy.html", timeout=10)
            # ... and plain HTTP on the TLS port gets no page.
            answer, _ = exchange(server.port, b"GET /Policy.html HTTP/1.1\r\nHost: x\r\n\r\n", timeout=2)
            self.assertNotIn(b"Condiciones", answer)

    def test_only_tls_1_2_and_1_3_with_forward_secrecy_and_aead_are_offered(self):
        rsa_cert, rsa_key = os.path.join(self.folder, "rsa.pem"), os.path.join(self.folder, "rsa.key")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", rsa_key, "-out", rsa_cert,
                        "-days", "2", "-subj", "/CN=localhost"], check=True, capture_output=True)
        # (what the client offers: versions, TLS 1.2 suites, whether the server takes it)
        cases = [("TLS 1.0", ssl.TLSVersion.TLSv1, ssl.TLSVersion.TLSv1, None, False),
                 ("TLS 1.1", ssl.TLSVersion.TLSv1_1, ssl.TLSVersion.TLSv1_1, None, False),
                 ("static RSA, CBC", ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_2, "AES128-SHA", False),
                 ("static RSA, GCM", ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_2, "AES128-GCM-SHA256", False),
                 ("ECDHE, CBC-SHA1", ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_2, "ECDHE-RSA-AES128-SHA", False),
                 ("ECDHE, GCM", ssl.TLSVersion.TLSv1_2, ssl.TLSVersion.TLSv1_2, "ECDHE-RSA-AES128-GCM-SHA256", True),
                 ("TLS 1.3", ssl.TLSVersion.TLSv1_3, ssl.TLSVersion.TLSv1_3, None, True)]
        with Server("--tls-cert", rsa_cert, "--tls-key", rsa_key, scheme="https") as server:
            for what, lowest, highest, suites, taken in cases:
                with self.subTest(offered=what):
                    client = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
                    client.check_hostname = False
                    client.verify_mode = ssl.CERT_NONE
                    with warnings.catch_warnings():  # the old versions are offered on purpose
                        warnings.simplefilter("ignore", DeprecationWarning)
                        client.minimum_version, client.maximum_version = lowest, highest
                    client.set_ciphers((suites or "ALL") + ":@SECLEVEL=0")
                    try:
                        with socket.create_connection(("127.0.0.1", server.port), timeout=5) as raw, \
                                client.wrap_socket(raw) as tls:
                            tls.sendall(b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                            answer = b""
                            while chunk := tls.recv(65536):
                                answer += chunk
                        self.assertTrue(taken, "the server took " + what)
                        self.assertIn(b"\r\nStrict-Transport-Security: max-age=31536000\r\n", answer)
                    except (ssl.SSLError, ConnectionResetError) as refused:
                        self.assertFalse(taken, refused)
        with Server() as plain:
            self.assertNotIn("Strict-Transport-Security", share_support.get(plain.url + "/Policy.html")[1])

    def test_a_missing_key_stops_the_start_with_a_reason(self):
        done = subprocess.run([share_support.SERVER, "--listen", "127.0.0.1:0", "--data-dir", self.folder,
                               "--tls-cert", self.cert, "--tls-key", self.folder + "/nada.pem"],
                              capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 1)
        self.assertIn("nada.pem", done.stderr)


@unittest.skipUnless(shutil.which("systemd-socket-activate"), "systemd-socket-activate is not installed")
class SocketActivationTest(unittest.TestCase):
    def test_the_server_serves_the_socket_systemd_hands_it(self):
        port = free_port()
        data = tempfile.mkdtemp(prefix="share-test-")
        activator = subprocess.Popen(["systemd-socket-activate", "-l", "127.0.0.1:%d" % port, share_support.SERVER,
                                      "--data-dir", data, "--uploads-per-minute", "0"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            self.assertTrue(share_support.wait_until(lambda: self.connectable(port)))
            # The first connection starts the server, which answers it on the socket it was given.
            answer, _ = exchange(port, b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", timeout=10)
            self.assertEqual(statuses(answer), [200])
            self.assertEqual(activator.stdout.readline().strip(), "listening on http://127.0.0.1:%d" % port)
            status, text = share_support.python_post("http://127.0.0.1:%d" % port + share_support.UPLOAD_PATH,
                                                     upload_body())
            self.assertEqual(status, 200, text)
            self.assertTrue(re.match(r"http://127\.0\.0\.1:%d/p/[0-9a-f]{32}$" % port, text), text)
        finally:
            activator.terminate()
            activator.wait(timeout=10)
            activator.stdout.close()
            shutil.rmtree(data, ignore_errors=True)

    @staticmethod
    def connectable(port):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            return False


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
