#!/usr/bin/env python3
"""What the people who run the share server and the parents who use it rely on: the health check a
load balancer asks, the metrics read by a real Prometheus text parser, the delete token that lets
whoever shared a picture take it down (on SQLite, and on two servers sharing one PostgreSQL), and
pictures taken down once they are older than --keep-days.

Usage: test_operations.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import contextlib
import hashlib
import os
import re
import shutil
import socket
import sqlite3
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

import share_support
from share_support import (FORM, PICTURE, UPLOAD_PATH, Postgres, Server, exchange, form, get, python_post,
                           upload_body, wait_until)

TOKEN_HEADER = "X-Delete-Token"
HAS_POSTGRES = os.path.exists(os.path.join(Postgres.BIN, "initdb"))


def share(server, name="x"):
    """Uploads as the app does; returns the page address and the delete token."""
    request = urllib.request.Request(server.upload_url, data=upload_body(name), method="POST",
                                     headers={"Content-Type": FORM, "Cache-Control": "no-cache"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.read().decode(), answer.headers[TOKEN_HEADER]


def delete(address, token=None):
    headers = {TOKEN_HEADER: token} if token is not None else {}
    request = urllib.request.Request(address, method="DELETE", headers=headers)
    try:
        with urllib.request.urlopen(request, timeout=30) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def gone(address):
    return get(address)[0] == 410 and get(address + ".jpg")[0] == 410


def metrics_url(server):
    line = server.process.stdout.readline()
    match = re.match(r"metrics on (http://\S+)", line)
    if not match:
        raise RuntimeError("the server did not say where its metrics are: " + line)
    return match.group(1)


def scrape(url):
    """Every sample of the metrics, parsed by Prometheus's own parser: {(name, labels): value}."""
    try:
        from prometheus_client.parser import text_string_to_metric_families
    except ImportError:
        raise unittest.SkipTest("python3-prometheus-client is not installed")
    with urllib.request.urlopen(url, timeout=10) as answer:
        text = answer.read().decode()
    samples = {}
    for family in text_string_to_metric_families(text):
        for sample in family.samples:
            samples[(sample.name, tuple(sorted(sample.labels.items())))] = sample.value
    return samples


def value(samples, name, **labels):
    return samples.get(("smudge_share_" + name, tuple(sorted(labels.items()))), 0)


class HealthAndMetricsTest(unittest.TestCase):
    def test_health_answers_while_the_store_does(self):
        with Server() as server:
            self.assertEqual(get(server.url + "/healthz")[0], 200)
            # The folder of pictures gone (a lost mount, say): the store cannot keep anything.
            pictures = os.path.join(server.data, "pictures")
            os.rename(pictures, pictures + ".away")
            self.assertEqual(get(server.url + "/healthz")[0], 503)
            os.rename(pictures + ".away", pictures)
            self.assertEqual(get(server.url + "/healthz")[0], 200)

    @unittest.skipUnless(HAS_POSTGRES, "PostgreSQL 15 is not installed")
    def test_health_follows_the_database(self):
        database = Postgres()
        try:
            with Server("--database", database.url) as server:
                self.assertEqual(get(server.url + "/healthz")[0], 200)
                control = [os.path.join(Postgres.BIN, "pg_ctl"), "-D", database.data, "-w"]
                database.run(*control, "-m", "fast", "stop")
                self.assertEqual(get(server.url + "/healthz")[0], 503)
                database.run(*control, "-l", os.path.join(database.folder, "log"), "-o",
                             "-p %d -k %s -c listen_addresses=127.0.0.1 -c fsync=off"
                             % (database.port, database.folder), "start")
                self.assertTrue(wait_until(lambda: get(server.url + "/healthz")[0] == 200))
        finally:
            database.stop()

    def test_metrics_count_what_happened_and_stay_off_the_public_address(self):
        with Server("--uploads-per-minute", "2", "--metrics-listen", "127.0.0.1:0") as server:
            url = metrics_url(server)
            self.assertNotEqual(url, server.url + "/metrics")
            self.assertEqual(get(server.url + "/metrics")[0], 404)

            address = share(server)[0]
            share(server)
            # Past the limit even a malformed upload is refused for the limit first.
            for body, content_type in [(upload_body(), FORM), (form(text="x", imageData="@@@@"), FORM),
                                       (upload_body(), "text/plain")]:
                self.assertEqual(python_post(server.upload_url, body, content_type)[0], 429)
            self.assertEqual(get(address)[0], 200)
            self.assertEqual(get(address + ".jpg")[0], 200)
            self.assertEqual(get(server.url + "/p/" + "0" * 32)[0], 404)
            # Refused by the server itself, before the handler: the body is larger than allowed.
            answer, _ = exchange(server.port, b"POST " + UPLOAD_PATH.encode() + b" HTTP/1.1\r\nHost: x\r\n"
                                 b"Content-Type: " + FORM.encode() + b"\r\nContent-Length: 20000000\r\n\r\n")
            self.assertIn(b" 413 ", answer)

            samples = scrape(url)
            for (route, status), count in {("upload", 200): 2, ("upload", 429): 3, ("upload", 413): 1,
                                           ("page", 200): 1, ("picture", 200): 1, ("page", 404): 1}.items():
                self.assertEqual(value(samples, "requests_total", route=route, status=str(status)), count,
                                 (route, status))
            self.assertEqual(value(samples, "uploads_stored_total"), 2)
            self.assertEqual(value(samples, "uploads_refused_total", reason="rate_limited"), 3)
            self.assertEqual(value(samples, "uploads_refused_total", reason="too_large"), 1)
            self.assertEqual(value(samples, "stored_bytes"), 2 * len(PICTURE))
            self.assertEqual(value(samples, "decode_queue"), 0)
            adds = value(samples, "store_seconds_count", operation="add")
            self.assertEqual(adds, 2)
            self.assertEqual(value(samples, "store_seconds_bucket", operation="add", le="+Inf"), adds)
            self.assertGreater(value(samples, "store_seconds_sum", operation="add"), 0)

            # What is held now: a connection open and part of an upload's body, counted as it arrived
            # rather than as declared.
            arrived = b"text=x&imageData=" + b"A" * 100000
            with socket.create_connection(("127.0.0.1", server.port)) as idle, \
                    socket.create_connection(("127.0.0.1", server.port)) as uploading:
                uploading.sendall(b"POST " + UPLOAD_PATH.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Type: " +
                                  FORM.encode() + b"\r\nContent-Length: 1000000\r\n\r\n" + arrived)
                self.assertTrue(wait_until(lambda: value(scrape(url), "upload_body_bytes") == len(arrived)))
                held = scrape(url)
                self.assertGreaterEqual(value(held, "connections"), 2)
                del idle
            self.assertTrue(wait_until(lambda: value(scrape(url), "connections") == 0))
            self.assertEqual(value(scrape(url), "upload_body_bytes"), 0)

    def test_refusals_written_while_a_body_comes_in_are_counted(self):
        mb = 1024 * 1024
        head = b"POST " + UPLOAD_PATH.encode() + b" HTTP/1.1\r\nHost: x\r\nContent-Type: " + FORM.encode()

        def refused(s, body):
            try:
                s.sendall(body)
            except OSError:  # refused and closed while it sent
                pass
            s.settimeout(5)
            answer = b""
            with contextlib.suppress(OSError):
                while chunk := s.recv(65536):
                    answer += chunk
            return answer

        def chunked_past_10_mb(server):
            with socket.create_connection(("127.0.0.1", server.port)) as s:
                s.sendall(head + b"\r\nTransfer-Encoding: chunked\r\n\r\n")
                return refused(s, b"".join(b"100000\r\n" + b"A" * 0x100000 + b"\r\n" for _ in range(11)))

        def beyond_what_bodies_may_hold(server):
            with socket.create_connection(("127.0.0.1", server.port)) as first, \
                    socket.create_connection(("127.0.0.1", server.port)) as second:
                first.sendall(head + b"\r\nContent-Length: %d\r\n\r\n" % (7 * mb) + b"A" * (6 * mb))
                second.sendall(head + b"\r\nContent-Length: %d\r\n\r\n" % (7 * mb))
                return refused(second, b"A" * (6 * mb))

        cases = [("a chunked body past 10 MB", chunked_past_10_mb, 413, "too_large"),
                 ("bodies past what all may hold", beyond_what_bodies_may_hold, 503, "busy")]
        for what, provoke, status, reason in cases:
            with self.subTest(case=what), \
                    Server("--uploading-mb", "10", "--metrics-listen", "127.0.0.1:0") as server:
                url = metrics_url(server)
                self.assertIn(b" %d " % status, provoke(server))
                samples = scrape(url)
                self.assertEqual(value(samples, "requests_total", route="upload", status=str(status)), 1)
                self.assertEqual(value(samples, "uploads_refused_total", reason=reason), 1)
                self.assertTrue(wait_until(lambda: value(scrape(url), "upload_body_bytes") == 0))

    def test_refusals_are_counted_by_reason(self):
        with Server("--uploads-per-minute", "0", "--metrics-listen", "127.0.0.1:0") as server:
            url = metrics_url(server)
            cases = [("bad_base64", form(text="x", imageData="@@@@"), FORM),
                     ("wrong_type", upload_body(), "text/plain"),
                     ("bad_form", form(text="x"), FORM),
                     ("bad_name", upload_body("a\x01b"), FORM),
                     ("bad_picture", upload_body(data=b"\xff\xd8 not a picture"), FORM)]
            for reason, body, content_type in cases:
                status = python_post(server.upload_url, body, content_type)[0]
                self.assertIn(status, (400, 415), reason)
            samples = scrape(url)
            for reason, _, _ in cases:
                self.assertEqual(value(samples, "uploads_refused_total", reason=reason), 1, reason)
            self.assertEqual(value(samples, "uploads_stored_total"), 0)


class DeleteTokenTest(unittest.TestCase):
    def test_only_the_uploads_own_token_takes_its_picture_down(self):
        with Server("--uploads-per-minute", "0") as server:
            address, token = share(server, "para borrar")
            kept, kept_token = share(server, "se queda")
            # The body stays the one address, for the apps that know no token.
            self.assertRegex(address, r"^" + re.escape(server.url) + r"/p/[0-9a-f]{32}$")
            self.assertRegex(token, r"^[0-9a-f]{64}$")
            self.assertNotEqual(token, kept_token)
            near_miss = token[:-1] + ("0" if token[-1] != "0" else "1")
            for wrong in (None, "", near_miss, kept_token, token.upper(), token + " "):
                self.assertEqual(delete(address, wrong), 403, repr(wrong))
            self.assertEqual(get(address)[0], 200)

            self.assertEqual(delete(address, token), 200)
            self.assertTrue(gone(address))
            self.assertEqual(delete(address, token), 410)
            self.assertEqual(get(kept + ".jpg")[2], PICTURE)
            self.assertNotIn(address.rsplit("/", 1)[1] + ".jpg", server.stored())
            self.assertEqual(delete(server.url + "/p/" + "0" * 32, token), 404)
            # The index keeps the token's hash alone, and no longer once the picture is down.
            with open(os.path.join(server.data, "share.db"), "rb") as index:
                stored = index.read()
            self.assertNotIn(kept_token.encode(), stored)
            with contextlib.closing(sqlite3.connect(os.path.join(server.data, "share.db"))) as index:
                hashes = dict(index.execute("SELECT id, delete_hash FROM pictures"))
            self.assertEqual(hashes[kept.rsplit("/", 1)[1]], hashlib.sha256(kept_token.encode()).hexdigest())
            self.assertIsNone(hashes[address.rsplit("/", 1)[1]])

    def test_a_picture_of_an_index_made_before_tokens_is_served_and_no_token_takes_it_down(self):
        with Server() as first:
            data = first.data
            first.own_data = False
            address = share(first)[0]
        try:
            picture_id = address.rsplit("/", 1)[1]
            # The index as it was before tokens: the same rows, without their column.
            path = os.path.join(data, "share.db")
            with contextlib.closing(sqlite3.connect(path)) as index, index:
                index.execute("CREATE TABLE older (id TEXT PRIMARY KEY, name TEXT NOT NULL, bytes INTEGER NOT NULL,"
                              " created INTEGER NOT NULL, deleted INTEGER NOT NULL DEFAULT 0)")
                index.execute("INSERT INTO older SELECT id, name, bytes, created, deleted FROM pictures")
                index.execute("DROP TABLE pictures")
                index.execute("ALTER TABLE older RENAME TO pictures")
            with Server(data_dir=data) as server:
                page = server.url + "/p/" + picture_id
                self.assertEqual(get(page + ".jpg")[2], PICTURE)
                self.assertEqual(delete(page, hashlib.sha256(b"").hexdigest()), 403)
                self.assertEqual(delete(page, ""), 403)
                self.assertEqual(get(page)[0], 200)
                self.assertEqual(delete(*share(server)), 200)
        finally:
            shutil.rmtree(data, ignore_errors=True)

    @unittest.skipUnless(HAS_POSTGRES, "PostgreSQL 15 is not installed")
    def test_a_picture_taken_down_through_one_server_is_gone_from_both(self):
        database = Postgres()
        servers = []
        try:
            servers = [Server("--database", database.url, "--uploads-per-minute", "0") for _ in range(2)]
            address, token = share(servers[0], "compartido")
            kept = share(servers[1])[0]
            other = [s.url + address[address.index("/p/"):] for s in servers]
            self.assertEqual(delete(other[1], share(servers[1])[1]), 403)
            self.assertEqual(delete(other[1], token), 200)
            for page in other:
                self.assertTrue(gone(page), page)
            self.assertEqual(delete(other[0], token), 410)
            self.assertEqual(get(kept + ".jpg")[2], PICTURE)
            rows = database.query("SELECT delete_hash IS NULL, jpeg IS NULL FROM pictures WHERE deleted")
            self.assertEqual(rows, [["t", "t"]])
            self.assertEqual(database.query("SELECT count(*) FROM pictures WHERE delete_hash = '%s'" % token),
                             [["0"]])
        finally:
            for server in servers:
                server.stop()
            database.stop()


class KeepDaysTest(unittest.TestCase):
    def check_old_pictures_go(self, age, store_flags=(), data_dir=None):
        """Shares two pictures, makes one three days old with `age`, and restarts the server keeping
        pictures two days."""
        with Server("--uploads-per-minute", "0", *store_flags, data_dir=data_dir) as server:
            old, fresh = share(server, "viejo")[0], share(server, "nuevo")[0]
        age(old.rsplit("/", 1)[1])
        with Server("--keep-days", "2", *store_flags, data_dir=data_dir) as server:
            old, fresh = (server.url + a[a.index("/p/"):] for a in (old, fresh))
            self.assertTrue(wait_until(lambda: gone(old)), server.log())
            # The line comes once the pass is over, its files removed too.
            self.assertTrue(wait_until(lambda: "took down 1 pictures past their time" in server.log()),
                            server.log())
            self.assertEqual(get(fresh + ".jpg")[2], PICTURE)
            return server.stored() if not store_flags else None

    def test_pictures_older_than_the_days_kept_answer_410_on_sqlite(self):
        data = tempfile.mkdtemp(prefix="share-test-")
        try:
            def age(picture_id):
                with contextlib.closing(sqlite3.connect(os.path.join(data, "share.db"))) as index, index:
                    index.execute("UPDATE pictures SET created = created - 3 * 86400 WHERE id = ?", (picture_id,))

            left = self.check_old_pictures_go(age, data_dir=data)
            self.assertEqual(len(left), 1)
        finally:
            shutil.rmtree(data, ignore_errors=True)

    @unittest.skipUnless(HAS_POSTGRES, "PostgreSQL 15 is not installed")
    def test_pictures_older_than_the_days_kept_answer_410_on_postgresql(self):
        database = Postgres()
        try:
            def age(picture_id):
                database.query("UPDATE pictures SET created = created - interval '3 days' WHERE id = '%s'"
                               % picture_id)

            self.check_old_pictures_go(age, ("--database", database.url))
            self.assertEqual(database.query("SELECT count(*) FROM pictures WHERE jpeg IS NOT NULL"), [["1"]])
        finally:
            database.stop()


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
