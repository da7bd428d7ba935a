#!/usr/bin/env python3
"""A stand-in share server for the upload tests. The first part of the path picks its answer:
ok (200 and a page address), error500 (500 with an address), flaky (error500 the first time, then
ok), notaddress (200 with an HTML
page), hang (reads the form, never answers). Each form it receives is decoded with Python's own
urllib.parse and appended to RECEIVED as one JSON object a line. GET /quit ends it.

Usage: upload_peer.py RECEIVED PORTFILE
"""

import http.server
import json
import os
import sys
import threading
import time
import urllib.parse

RECEIVED, PORTFILE = sys.argv[1], sys.argv[2]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.answer(200, "bye")
        if self.path == "/quit":
            threading.Thread(target=self.server.shutdown).start()

    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"])).decode("ascii")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True, strict_parsing=True)
        with open(RECEIVED, "a", encoding="utf-8") as f:
            f.write(json.dumps({"path": self.path, "contentType": self.headers["Content-Type"],
                                "cacheControl": self.headers["Cache-Control"], "fields": fields},
                               ensure_ascii=False) + "\n")
        mode = self.path.split("/")[1]
        if mode == "flaky":
            self.server.flaky += 1
            mode = "error500" if self.server.flaky == 1 else "ok"
        if mode == "ok":
            self.answer(200, "http://127.0.0.1/p/0123456789abcdef0123456789abcdef")
        elif mode == "error500":
            self.answer(500, "http://127.0.0.1/p/0123456789abcdef0123456789abcdef")
        elif mode == "notaddress":
            self.answer(200, "<html><body>Todo bien</body></html>")
        elif mode == "hang":
            time.sleep(20)


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
server.flaky = 0
with open(PORTFILE + ".part", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(PORTFILE + ".part", PORTFILE)
server.serve_forever()
