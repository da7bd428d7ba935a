#!/usr/bin/env python3
"""Two share servers on one real PostgreSQL 15, started here in a temporary folder: either serves
what the other stored, a server killed during uploads leaves no picture half listed, the upload
limit is one for both, uploads at once on both included, a picture taken down is gone from both,
slow readers of a big picture share one copy of it, and a table of pictures made before they were
partitioned is kept as it is.

Usage: test_postgres.py PATH_TO_SMUDGE_SHARE_SERVER
"""

import os
import subprocess
import sys
import threading
import time
import unittest

import share_support
from share_support import PICTURE, Postgres, Server, get, python_post, resident_mb, slow_readers, upload_body


@unittest.skipUnless(os.path.exists(os.path.join(Postgres.BIN, "initdb")), "PostgreSQL 15 is not installed")
class TwoServersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.database = Postgres()

    @classmethod
    def tearDownClass(cls):
        cls.database.stop()

    def servers(self, *flags):
        return [Server("--database", self.database.url, *flags) for _ in range(2)]

    def test_either_server_serves_what_the_other_stored(self):
        servers = self.servers("--uploads-per-minute", "0")
        try:
            addresses = []
            for i in range(6):
                status, text = python_post(servers[i % 2].upload_url, upload_body("cuadro %d" % i))
                self.assertEqual(status, 200, text)
                addresses.append(text)
            for i, address in enumerate(addresses):
                path = address[address.index("/p/"):]
                for server in servers:
                    self.assertEqual(get(server.url + path + ".jpg")[2], PICTURE)
                    self.assertIn("<h1>cuadro %d</h1>" % i, get(server.url + path)[2].decode())
            # Nothing of the pictures is on either server's disk.
            self.assertEqual(os.listdir(servers[0].data), [])
        finally:
            for server in servers:
                server.stop()

    def test_a_server_killed_during_uploads_leaves_nothing_half_listed(self):
        doomed, survivor = self.servers("--uploads-per-minute", "0")
        try:
            answered = share_support.kill_during_uploads(doomed, 0.8)
            self.assertGreater(len(answered), 0)
            rows = self.database.query("SELECT id, bytes, octet_length(jpeg) FROM pictures WHERE NOT deleted")
            half = [row for row in rows if row[2] != row[1]]
            self.assertEqual(half, [])
            ids = {row[0] for row in rows}
            for address in answered:
                self.assertIn(address.rsplit("/", 1)[1], ids, "an answered upload is not listed")
            for picture_id, _, _ in rows[-20:]:
                self.assertEqual(get(survivor.url + "/p/" + picture_id + ".jpg")[2], PICTURE)
        finally:
            doomed.stop()
            survivor.stop()

    def test_the_upload_limit_is_one_for_both_and_a_deletion_reaches_both(self):
        servers = self.servers("--uploads-per-minute", "4")
        try:
            self.database.query("DELETE FROM upload_counts")
            # A count of long ago no longer weighs and goes.
            self.database.query("INSERT INTO upload_counts VALUES ('192.0.2.1', 1, 5)")
            statuses = [python_post(servers[i % 2].upload_url, upload_body())[0] for i in range(6)]
            self.assertEqual(statuses, [200, 200, 200, 200, 429, 429])
            self.assertEqual(self.database.query("SELECT count(*) FROM upload_counts WHERE minute = 1"), [["0"]])
            address = python_post(servers[0].upload_url, upload_body(), headers={"X-Forwarded-For": "1.2.3.4"})
            self.assertEqual(address[0], 429, "an untrusted X-Forwarded-For changed the sender")
            picture_id = self.database.query("SELECT id FROM pictures WHERE NOT deleted LIMIT 1")[0][0]
            done = subprocess.run([share_support.SERVER, "delete", picture_id, "--database", self.database.url],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            for server in servers:
                self.assertEqual(get(server.url + "/p/" + picture_id)[0], 410)
                self.assertEqual(get(server.url + "/p/" + picture_id + ".jpg")[0], 410)
        finally:
            for server in servers:
                server.stop()

    def test_uploads_at_once_on_both_do_not_pass_the_limit_together(self):
        servers = self.servers("--uploads-per-minute", "20")
        try:
            self.database.query("DELETE FROM upload_counts")
            start = threading.Barrier(60)
            answered = []

            def one(i):
                start.wait()
                answered.append(python_post(servers[i % 2].upload_url, upload_body(), timeout=60)[0])

            threads = [threading.Thread(target=one, args=(i,)) for i in range(60)]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            self.assertEqual(sorted(answered), [200] * 20 + [429] * 40)
        finally:
            for server in servers:
                server.stop()

    def test_slow_readers_of_a_big_picture_share_one_copy(self):
        big = PICTURE[:2] + b"".join(b"\xff\xef" + (65002).to_bytes(2, "big") + bytes(65000)
                                     for _ in range(105)) + PICTURE[2:]
        with Server("--database", self.database.url, "--uploads-per-minute", "0", "--read-timeout", "60") as server:
            status, address = python_post(server.upload_url, upload_body(data=big))
            self.assertEqual(status, 200, address)
            readers = slow_readers(server, 64)
            try:
                before = resident_mb(server.process.pid)
                for s in readers:
                    s.sendall(b"GET " + address[address.index("/p/"):].encode() + b".jpg HTTP/1.1\r\nHost: x\r\n\r\n")
                time.sleep(2)
                # A few copies, while the first readers fetch it at once, and what the allocator keeps of
                # them; not two for each reader (880 MB).
                self.assertLess(resident_mb(server.process.pid) - before, 160)
                self.assertEqual(len(readers[0].recv(100)), 100, "the readers were answered")
            finally:
                for s in readers:
                    s.close()
            self.assertEqual(get(address + ".jpg")[2], big)

    def test_a_table_made_before_it_was_partitioned_is_kept_as_it_is(self):
        self.database.query("CREATE DATABASE older")
        older = self.database.url.rsplit("/", 1)[0] + "/older"
        self.database.query("CREATE TABLE pictures (id text PRIMARY KEY, name text NOT NULL, bytes integer NOT NULL,"
                            " created timestamptz NOT NULL DEFAULT now(), deleted boolean NOT NULL DEFAULT false,"
                            " jpeg bytea)", older)
        with Server("--database", older, "--uploads-per-minute", "0") as server:
            status, address = python_post(server.upload_url, upload_body("de antes"))
            self.assertEqual(status, 200, address)
            self.assertEqual(get(address + ".jpg")[2], PICTURE)
        kind = "SELECT relkind FROM pg_class WHERE relname = 'pictures'"
        self.assertEqual(self.database.query(kind, older), [["r"]])
        self.assertEqual(self.database.query(kind), [["p"]])


if __name__ == "__main__":
    share_support.SERVER = sys.argv.pop(1)
    unittest.main(verbosity=1)
