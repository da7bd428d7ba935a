#!/usr/bin/env python3
"""The share server's HTTP layer against what the open internet sends: floods of headers, slow and
idle connections by the thousand, framing a proxy could read another way, pipelining, half-closed
sockets, other methods and addresses of both families, requests that take long to handle, and what
one address can make it hold: forms of a million fields, slow readers of a big picture, bodies that
trickle, slow requests through a trusted proxy and floods of uploads that fail once decoded.

Usage: test_http.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import http.client
import os
import random
import resource
import shutil
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

import share_support
from share_support import (FORM, PICTURE, Server, exchange, get, python_post, resident_mb, slow_readers, statuses,
                           upload_body)

POLICY = b"GET /Policy.html HTTP/1.1\r\nHost: x\r\n\r\n"


def padded_picture(size):
    """The small picture padded to about size bytes with application segments, which decoders skip."""
    segments = (size - len(PICTURE)) // 65004
    return PICTURE[:2] + b"".join(b"\xff\xef" + (65002).to_bytes(2, "big") + bytes(65000)
                                  for _ in range(segments)) + PICTURE[2:]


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
            # A lenient proxy takes the first for a transfer coding and the body for its last chunk.
            ("whitespace before a colon", upload + b"Transfer-Encoding : chunked\r\nContent-Length: 5\r\n\r\n0\r\n\r\n"),
            ("whitespace in a name", upload + b"Content\tLength: 3\r\nContent-Length: 3\r\n\r\nabc"),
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

    def test_a_chunked_body_past_10_mb_gets_413_and_a_close(self):
        with socket.create_connection(("127.0.0.1", self.server.port)) as s:
            s.sendall(b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode() +
                      b"\r\nTransfer-Encoding: chunked\r\n\r\n")
            try:
                for _ in range(11):
                    s.sendall(b"100000\r\n" + b"A" * 0x100000 + b"\r\n")
            except OSError:  # closed once it had 10 MB
                pass
            s.settimeout(5)
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
        self.assertEqual(statuses(answer), [413], answer)
        self.assertTrue(answer.endswith(b"the body is larger than 10 MB\n"), answer)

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


class MemoryTest(unittest.TestCase):
    """What one address can make the server hold stays within a small multiple of what it sends."""

    def test_a_form_of_a_million_fields_costs_about_its_body(self):
        fields, size, i = [], 0, 0
        while size < 10 * 1024 * 1024 - 16:
            fields.append(b"%d=" % i)
            size += len(fields[-1]) + 1
            i += 1
        bomb = b"&".join(fields)
        with Server("--uploads-per-minute", "0") as server:
            self.assertEqual(get(server.url + "/Policy.html")[0], 200)
            before = resident_mb(server.process.pid, "VmHWM:")
            status, text = python_post(server.upload_url, bomb)
            grown = resident_mb(server.process.pid, "VmHWM:") - before
            self.assertLess(grown, 5 * len(bomb) / 1024 / 1024, "%d fields" % len(fields))
            self.assertEqual((status, text), (400, "the body is not a well-formed form\n"))

    def test_slow_readers_of_a_big_picture_share_it(self):
        big = padded_picture(6_900_000)
        body = upload_body(data=big)
        self.assertLess(len(body), 10 * 1024 * 1024)
        with Server("--uploads-per-minute", "0", "--read-timeout", "60") as server:
            status, address = python_post(server.upload_url, body)
            self.assertEqual(status, 200, address)
            self.assertEqual(get(address + ".jpg")[2], big)
            readers = slow_readers(server, 64)
            try:
                before = resident_mb(server.process.pid)
                for s in readers:
                    s.sendall(b"GET " + address[address.index("/p/"):].encode() + b".jpg HTTP/1.1\r\nHost: x\r\n\r\n")
                time.sleep(2)
                # Each costs its socket's buffer, not a copy of the picture.
                self.assertLess(resident_mb(server.process.pid) - before, 64)
                self.assertEqual(len(readers[0].recv(100)), 100, "the readers were answered")
            finally:
                for s in readers:
                    s.close()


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

    def test_a_trusted_proxy_is_not_held_to_one_address_s_connections(self):
        with Server("--trusted-proxy", "127.0.0.1", "--connections-per-address", "8") as server:
            # A hundred slow requests through the proxy ...
            slow = [socket.create_connection(("127.0.0.1", server.port)) for _ in range(100)]
            held = []
            try:
                for s in slow:
                    s.sendall(b"GET /Policy.html HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 203.0.113.9\r\nX-Slow: ")
                # ... leave its other senders served,
                answer, _ = exchange(server.port, b"GET /Policy.html HTTP/1.1\r\nHost: x\r\n"
                                     b"X-Forwarded-For: 203.0.113.10\r\n\r\n", half_close=True, timeout=5)
                self.assertEqual(statuses(answer), [200])
                # while an address that is no proxy keeps its limit.
                held = [socket.create_connection(("127.0.0.1", server.port), source_address=("127.0.0.2", 0))
                        for _ in range(8)]
                time.sleep(0.2)
                try:
                    self.assertEqual(exchange(server.port, POLICY, source="127.0.0.2"), (b"", True))
                except (BrokenPipeError, ConnectionResetError):
                    pass
            finally:
                for s in slow + held:
                    s.close()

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
    @staticmethod
    def begin_body(server, source, declared, sent):
        """Opens an upload from source declaring that many bytes and sends that many of them; returns the
        socket and the statuses answered meanwhile (none while the body is still being read)."""
        s = socket.create_connection(("127.0.0.1", server.port), source_address=(source, 0))
        s.sendall(b"POST /UploadFromGallery.ashx HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode() +
                  b"\r\nContent-Length: %d\r\n\r\n" % declared)
        try:
            s.sendall(b"A" * sent)
        except OSError:  # refused and closed while it sent
            pass
        s.settimeout(0.5)
        try:
            return s, statuses(s.recv(4096))
        except (socket.timeout, ConnectionResetError):
            return s, []

    def test_bodies_count_as_they_arrive_and_one_sender_holds_only_a_share(self):
        mb = 1024 * 1024
        # (what, --uploading-mb, bodies begun as (source, bytes sent of 7 MB declared), what each was answered)
        cases = [
            ("every body together", "10", [("127.0.0.2", 6 * mb), ("127.0.0.3", 6 * mb)], [[], [503]]),
            ("one sender's share", "160", [("127.0.0.2", 6 * mb), ("127.0.0.2", 6 * mb), ("127.0.0.3", 6 * mb)],
             [[], [503], []]),
            # Only what arrived counts: promises of 7 MB each hold nothing.
            ("declared lengths", "10", [("127.0.0.2", 1)] * 4 + [("127.0.0.3", 6 * mb)], [[]] * 5),
        ]
        for what, budget, bodies, answered in cases:
            with self.subTest(case=what), Server("--uploading-mb", budget, "--uploads-per-minute", "0") as server:
                begun = [self.begin_body(server, source, 7 * mb, sent) for source, sent in bodies]
                for s, _ in begun:
                    s.close()
                self.assertEqual([answer for _, answer in begun], answered)
                # What they held is free again once they are gone.
                self.assertTrue(share_support.wait_until(
                    lambda: python_post(server.upload_url, upload_body())[0] == 200, 5))

    def test_bodies_that_trickle_are_cut_and_others_still_upload(self):
        with Server("--uploads-per-minute", "0") as server:
            mb = 1024 * 1024
            # Together they declare all that bodies under way may hold, and more.
            declared = [10 * mb] * 25 + [6 * mb] + [10 * mb] * 12
            trickles = [self.begin_body(server, "127.0.0.2", length, 5)[0] for length in declared]
            began = time.monotonic()
            try:
                # A byte a second comes of each.
                statuses_meanwhile = []
                while time.monotonic() - began < 6:
                    for s in trickles:
                        try:
                            s.send(b"A")
                        except OSError:
                            pass
                    statuses_meanwhile.append(python_post(server.upload_url, upload_body(), timeout=5)[0])
                    time.sleep(1)
                self.assertEqual(set(statuses_meanwhile), {200})

                # A body slower than 4 KB a second over ten seconds is cut.
                def closed(s):
                    s.setblocking(False)
                    try:
                        return s.recv(4096) == b""
                    except BlockingIOError:
                        return False
                    except OSError:
                        return True

                self.assertTrue(share_support.wait_until(lambda: all(closed(s) for s in trickles), 10))
                self.assertLess(time.monotonic() - began, 13)
            finally:
                for s in trickles:
                    s.close()


def broken_picture():
    """A flat progressive picture of 4096 x 4096, cut short just before its end: small, slow to decode,
    held in memory whole while it decodes, and refused only once decoded."""
    if not shutil.which("cjpeg"):
        raise unittest.SkipTest("cjpeg (libjpeg-turbo-progs) is not installed")
    flat = b"P5\n4096 4096\n255\n" + bytes([128]) * (4096 * 4096)
    jpeg = subprocess.run(["cjpeg", "-progressive", "-grayscale"], input=flat, capture_output=True,
                          check=True).stdout
    return jpeg[:-200]


def page_times(server, path, source, seconds):
    """Times views of a page, each on a connection of its own from source, one after another for that long."""
    times = []
    began = time.monotonic()
    while time.monotonic() - began < seconds:
        started = time.monotonic()
        connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=5, source_address=(source, 0))
        connection.request("GET", path)
        answer = connection.getresponse()
        answer.read()
        connection.close()
        times.append(time.monotonic() - started)
        assert answer.status == 200, answer.status
    return sorted(times)


class HandlingTest(unittest.TestCase):
    def test_failed_decodes_count_and_pages_never_wait_behind_them(self):
        body = upload_body(data=broken_picture())
        # (what, flags, senders of the flood, how many decodes the flood may get)
        cases = [("one address at its limit", ["--uploads-per-minute", "30"], ["127.0.0.1"] * 16, 30),
                 ("many addresses", ["--uploads-per-minute", "0"], ["127.0.0.%d" % (i + 10) for i in range(32)], None)]
        for what, flags, senders, decodes in cases:
            with self.subTest(case=what), Server(*flags) as server:
                answered = []
                stop = threading.Event()

                def flood(source):
                    connection = http.client.HTTPConnection("127.0.0.1", server.port, timeout=30,
                                                            source_address=(source, 0))
                    while not stop.is_set():
                        connection.request("POST", share_support.UPLOAD_PATH, body, {"Content-Type": FORM})
                        answer = connection.getresponse()
                        answer.read()
                        answered.append(answer.status)
                    connection.close()

                flooders = [threading.Thread(target=flood, args=(source,)) for source in senders]
                for f in flooders:
                    f.start()
                try:
                    times = page_times(server, "/Policy.html", "127.0.0.2", 4)
                finally:
                    stop.set()
                    for f in flooders:
                        f.join()
                self.assertLess(times[int(len(times) * 0.99)], 0.05, "p99 of %d page views" % len(times))
                if decodes is not None:
                    self.assertEqual(answered.count(400), decodes)
                    self.assertEqual(set(answered), {400, 429})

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
