#!/usr/bin/env python3
"""The share server's HTTP layer against what the open internet sends: floods of headers, slow and
idle connections by the thousand, framing a proxy could read another way, pipelining, half-closed
sockets, other methods and addresses of both families, and requests that take long to handle.

Usage: test_http.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import http.client
import os
import resource
import socket
import sqlite3
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

import share_support
from share_support import FORM, Server, exchange, get, python_post, statuses, upload_body

POLICY = b"GET /Policy.html HTTP/1.1\r\nHost: x\r\n\r\n"


def resident_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0


class FramingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server("--uploads-per-minute", "0")

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def test_ambiguous_framing_is_400_and_closes(self):
        upload = b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode() + b"\r\n"
        cases = [
            ("two lengths", upload + b"Content-Length: 3\r\nContent-Length: 5\r\n\r\nabcde"),
            ("a length and chunked", upload + b"Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
            ("an unknown coding", upload + b"Transfer-Encoding: gzip\r\n\r\nabc"),
            ("chunked twice", upload + b"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n"),
            ("a length that is no number", upload + b"Content-Length: 3, 3\r\n\r\nabc"),
            ("HTTP/1.1 without Host", b"GET /Policy.html HTTP/1.1\r\n\r\n"),
            ("two Hosts", b"GET /Policy.html HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n"),
        ]
        for what, request in cases:
            with self.subTest(case=what):
                # What follows the request must not be read as a second one. (The library's own refusal of a
                # length that is no number repeats its header lines; it is still a 400 and a close.)
                answer, closed = exchange(self.server.port, request + POLICY)
                self.assertEqual(set(statuses(answer)), {400}, answer)
                self.assertTrue(closed)

    def test_pipelined_requests_are_answered_in_order(self):
        pipeline = (b"GET /share.css HTTP/1.1\r\nHost: x\r\n\r\nGET /nada HTTP/1.1\r\nHost: x\r\n\r\n"
                    b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\n"
                    b"Content-Length: 2\r\n\r\nab" + POLICY)
        for half_close in (False, True):
            with self.subTest(half_close=half_close):
                answer, closed = exchange(self.server.port, pipeline, half_close=half_close, timeout=2)
                self.assertEqual(statuses(answer), [200, 404, 415, 200])
                self.assertLess(answer.index(b"text/css"), answer.index(b"nothing here"))
                self.assertLess(answer.index(b"nothing here"), answer.index(b"x-www-form-urlencoded"))
                self.assertLess(answer.index(b"x-www-form-urlencoded"), answer.index(b"Condiciones de uso"))
                # Open for more, unless the client said it has sent all.
                self.assertEqual(closed, half_close)

    def test_a_client_that_half_closes_gets_its_answer(self):
        for version in (b"HTTP/1.1", b"HTTP/1.0"):
            with self.subTest(version=version):
                answer, closed = exchange(self.server.port, b"GET /Policy.html " + version + b"\r\nHost: x\r\n\r\n",
                                          half_close=True, timeout=2)
                self.assertEqual(statuses(answer), [200])
                self.assertIn(b"Condiciones de uso", answer)
                self.assertTrue(closed, "the connection outlived its last request")

    def test_other_methods_are_405_with_what_is_allowed(self):
        cases = [("OPTIONS", "/Policy.html", "GET, HEAD"), ("PUT", "/p/" + "0" * 32, "GET, HEAD, DELETE"),
                 ("DELETE", "/p/" + "0" * 32 + ".jpg", "GET, HEAD"), ("GET", "/UploadFromGallery.ashx", "POST"),
                 ("PATCH", "/nada", "GET, HEAD")]
        for method, path, allowed in cases:
            with self.subTest(method=method, path=path):
                request = urllib.request.Request(self.server.url + path, method=method)
                with self.assertRaises(urllib.error.HTTPError) as refused:
                    urllib.request.urlopen(request, timeout=5)
                self.assertEqual(refused.exception.code, 405)
                self.assertEqual(refused.exception.headers["Allow"], allowed)

    def test_a_multipart_upload_is_refused_as_the_wrong_type(self):
        boundary = "b0undary"
        body = ("--%s\r\nContent-Disposition: form-data; name=\"text\"\r\n\r\nx\r\n--%s--\r\n" % (boundary, boundary))
        status, text = python_post(self.server.upload_url, body.encode(), "multipart/form-data; boundary=" + boundary)
        self.assertEqual(status, 415, text)

    def test_a_header_flood_is_cut_off_early_and_costs_no_memory(self):
        def flood(results):
            with socket.create_connection(("127.0.0.1", self.server.port)) as s:
                s.sendall(b"GET /Policy.html HTTP/1.1\r\nHost: x\r\n")
                sent = 0
                try:
                    while sent < 64 * 1024 * 1024:
                        s.sendall(b"X-Flood: " + b"a" * 1000 + b"\r\n")
                        sent += 1011
                except OSError:
                    pass
                s.settimeout(5)
                try:
                    results.append((sent, s.recv(4096)))
                except OSError:
                    results.append((sent, b""))

        results = []
        floods = [threading.Thread(target=flood, args=(results,)) for _ in range(4)]
        for f in floods:
            f.start()
        for f in floods:
            f.join()
        for sent, answer in results:
            self.assertLess(sent, 4 * 1024 * 1024, "the server kept reading headers")
            self.assertTrue(answer == b"" or answer.startswith(b"HTTP/1.1 431"), answer[:80])
        self.assertLess(resident_mb(self.server.process.pid), 64)
        self.assertEqual(get(self.server.url + "/Policy.html")[0], 200)


class DeadlineTest(unittest.TestCase):
    """Bytes that keep trickling in do not keep a request alive past its deadlines."""

    def trickle(self, port, start, byte, seconds):
        """Sends start, then one byte every 0.2 s; returns how long until the server closed."""
        with socket.create_connection(("127.0.0.1", port)) as s:
            s.sendall(start)
            began = time.monotonic()
            s.setblocking(False)
            while time.monotonic() - began < seconds:
                try:
                    if s.recv(4096) == b"":
                        return time.monotonic() - began
                except BlockingIOError:
                    pass
                except ConnectionResetError:
                    return time.monotonic() - began
                try:
                    s.send(byte)
                except OSError:
                    return time.monotonic() - began
                time.sleep(0.2)
        return None

    def test_slow_headers_and_slow_bodies_are_cut_at_their_deadlines(self):
        with Server("--header-timeout", "1", "--request-timeout", "2", "--read-timeout", "5") as server:
            header = self.trickle(server.port, b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nX-Slow: ", b"a", 6)
            body = self.trickle(server.port, b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " +
                                FORM.encode() + b"\r\nContent-Length: 1000000\r\n\r\ntext=", b"a", 6)
            self.assertIsNotNone(header, "slow headers were never cut")
            self.assertIsNotNone(body, "a slow body was never cut")
            self.assertLess(header, 2.5)
            self.assertGreater(body, 1.5)
            self.assertLess(body, 3.5)


class ManyConnectionsTest(unittest.TestCase):
    def test_thousands_of_slow_connections_leave_normal_clients_served(self):
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if hard < 5000:
            self.skipTest("this system allows %d files a process, too few for 2,000 connections" % hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
        with Server("--uploads-per-minute", "0") as server:
            slow = []
            # Spread over loopback addresses, as many clients are: one address alone has its own limit.
            for i in range(2000):
                s = socket.create_connection(("127.0.0.1", server.port), source_address=("127.0.1.%d" % (i % 50 + 1), 0))
                s.sendall(b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nX-Slow: ")
                slow.append(s)
            stop = threading.Event()

            def keep_trickling():
                while not stop.is_set():
                    for s in slow:
                        try:
                            s.send(b"a")
                        except OSError:
                            pass
                    stop.wait(0.5)

            trickler = threading.Thread(target=keep_trickling)
            trickler.start()
            try:
                times = []
                for i in range(200):
                    started = time.monotonic()
                    if i % 20 == 0:
                        status, _ = python_post(server.upload_url, upload_body("mientras %d" % i), timeout=5)
                    else:
                        status = get(server.url + "/Policy.html", timeout=5)[0]
                    times.append(time.monotonic() - started)
                    self.assertEqual(status, 200)
                times.sort()
                self.assertLess(times[int(len(times) * 0.99) - 1], 0.2, "p99 of %d answers" % len(times))
            finally:
                stop.set()
                trickler.join()
                for s in slow:
                    s.close()
            resource.setrlimit(resource.RLIMIT_NOFILE, (soft, hard))

    def test_one_address_gets_a_limited_number_of_connections(self):
        # One subscriber holds a whole IPv6 /64, so its addresses are one address here; IPv4 clients of the
        # same socket are told apart by their whole address.
        (near, far), next_over = share_support.SAME_64, share_support.NEXT_64
        cases = [
            ("one IPv4 address", ["127.0.0.2", "127.0.0.2"], "127.0.0.2", "127.0.0.3"),
            ("two addresses of one /64", [near, far], near, next_over),
        ]

        def to_server(source):
            return "127.0.0.1" if "." in source else "::1"

        def served(source):
            try:
                answer, _ = exchange(server.port, POLICY, host=to_server(source), source=source, half_close=True,
                                     timeout=2)
            except OSError:  # closed at once, before the request was out
                return False
            return statuses(answer) == [200]

        def closed_at_once(source):
            try:
                return exchange(server.port, POLICY, host=to_server(source), source=source) == (b"", True)
            except (BrokenPipeError, ConnectionResetError):
                return True

        with share_support.two_ipv6_networks(), \
                Server("--connections-per-address", "2", listen="[::]:0") as server:
            for what, held_from, refused, welcome in cases:
                with self.subTest(case=what):
                    held = [socket.create_connection((to_server(source), server.port), source_address=(source, 0))
                            for source in held_from]
                    try:
                        time.sleep(0.2)
                        self.assertTrue(closed_at_once(refused))
                        self.assertTrue(served(welcome))
                    finally:
                        for s in held:
                            s.close()
                    # Closed connections no longer count.
                    deadline = time.monotonic() + 2
                    while not served(refused) and time.monotonic() < deadline:
                        time.sleep(0.1)
                    self.assertTrue(served(refused))

    def test_connections_past_the_total_wait_until_one_closes(self):
        def connect(source):
            return socket.create_connection(("127.0.0.1", server.port), source_address=(source, 0))

        def answer(s, seconds):
            s.settimeout(seconds)
            try:
                return statuses(s.recv(65536))
            except socket.timeout:
                return None

        def served(s):
            s.sendall(POLICY)
            return answer(s, 5) == [200]

        # The server's threads share the total between them; idle connections stay for the whole test.
        with Server("--connections", "4", "--connections-per-address", "2", "--read-timeout", "60") as server:
            first = [connect("127.0.0.2"), connect("127.0.0.2")]
            others = []
            waiting = None
            try:
                self.assertTrue(all(served(s) for s in first))
                # One address past its own share is closed at once while the total still has room ...
                self.assertEqual(exchange(server.port, POLICY, source="127.0.0.2"), (b"", True))
                others = [connect("127.0.0.3"), connect("127.0.0.4")]
                self.assertTrue(all(served(s) for s in others))
                # ... and once the total is held, a newcomer waits in the listening queue, as under any load,
                # unanswered but not turned away, until a connection closes.
                waiting = connect("127.0.0.5")
                waiting.sendall(POLICY)
                self.assertIsNone(answer(waiting, 0.5))
                others.pop().close()
                self.assertEqual(answer(waiting, 5), [200])
            finally:
                for s in first + others + ([waiting] if waiting else []):
                    s.close()
            newcomer, _ = exchange(server.port, POLICY, source="127.0.0.6", half_close=True, timeout=2)
            self.assertEqual(statuses(newcomer), [200])


class BodyBudgetTest(unittest.TestCase):
    def test_bodies_under_way_share_one_bound(self):
        def announce(megabytes):
            s = socket.create_connection(("127.0.0.1", server.port))
            s.sendall(b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode() +
                      b"\r\nContent-Length: %d\r\n\r\ntext=" % (megabytes * 1024 * 1024))
            s.settimeout(0.5)
            try:
                return s, s.recv(4096)
            except socket.timeout:
                return s, b""

        with Server("--uploading-mb", "10") as server:
            first, answer = announce(6)
            self.assertEqual(answer, b"", "the first upload is read")
            second, answer = announce(6)
            self.assertEqual(statuses(answer), [503])
            second.close()
            first.close()
            # Once the first is gone its share is free again.
            def fits():
                s, answer = announce(6)
                s.close()
                return answer == b""

            self.assertTrue(share_support.wait_until(fits, 5))
            self.assertEqual(python_post(server.upload_url, upload_body())[0], 200)


class HandlingTest(unittest.TestCase):
    def test_an_upload_waiting_on_the_index_holds_up_no_other_connection(self):
        # Two workers, so one thread reads every connection: the connections opened first share it
        # with the upload that then waits.
        with Server("--threads", "2", "--uploads-per-minute", "0") as server:
            others = [http.client.HTTPConnection(server.host, server.port, timeout=10) for _ in range(4)]
            for connection in others:
                connection.request("GET", "/Policy.html")
                self.assertEqual(connection.getresponse().read()[:15], b"<!DOCTYPE html>")
            index = sqlite3.connect(os.path.join(server.data, "share.db"), isolation_level=None)
            index.execute("BEGIN IMMEDIATE")
            uploaded = []
            uploader = threading.Thread(target=lambda: uploaded.append(python_post(server.upload_url, upload_body())))
            uploader.start()
            try:
                # Its picture is named; its row waits for the index.
                self.assertTrue(share_support.wait_until(lambda: len(server.stored()) == 1, seconds=3))
                for connection in others:
                    started = time.monotonic()
                    connection.request("GET", "/Policy.html")
                    self.assertEqual(connection.getresponse().status, 200)
                    self.assertLess(time.monotonic() - started, 1)
                self.assertEqual(uploaded, [])
            finally:
                index.execute("ROLLBACK")
                uploader.join()
                index.close()
                for connection in others:
                    connection.close()
            self.assertEqual(uploaded[0][0], 200)

    def test_a_server_stopped_during_uploads_ends_cleanly_and_keeps_what_it_answered(self):
        with tempfile.TemporaryDirectory() as data:
            server = Server("--uploads-per-minute", "0", data_dir=data)
            try:
                answered = share_support.kill_during_uploads(server, 0.5, end=server.process.terminate)
                self.assertEqual(server.process.wait(timeout=10), 0)
            finally:
                server.stop()
            self.assertGreater(len(answered), 0)
            with Server(data_dir=data) as again:
                for address in answered:
                    self.assertEqual(get(again.url + "/p/" + address.rsplit("/", 1)[1] + ".jpg")[0], 200)


class ListenAddressTest(unittest.TestCase):
    def test_ipv6_and_every_address_print_an_address_that_works(self):
        if not socket.has_ipv6 or not os.path.exists("/proc/net/if_inet6"):
            self.skipTest("this system has no IPv6")
        cases = [("[::1]:0", ["[::1]"]), (":::0", ["[::1]", "127.0.0.1"]), ("[::]:0", ["[::1]", "127.0.0.1"]),
                 ("0.0.0.0:0", ["127.0.0.1"])]
        for listen, reachable in cases:
            with self.subTest(listen=listen), Server(listen=listen) as server:
                self.assertEqual(server.url, "http://%s:%d" % (reachable[0], server.port))
                for host in reachable:
                    self.assertEqual(get("http://%s:%d/Policy.html" % (host, server.port))[0], 200)


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
