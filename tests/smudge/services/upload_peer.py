#!/usr/bin/env python3
"""A stand-in share server for the upload tests, and a second server beside it, "elsewhere",
which must never be reached. The first part of the path picks the answer:

  ok            200 and our page address
  error500      500 with our page address
  flaky         error500 the first time, then ok
  notaddress    200 with an HTML page
  hang          reads the form, never answers
  reset         200 announcing 1000 bytes, 30 sent, then a reset
  close         the same, then a clean close
  chunkedcut    a chunked body whose last chunk never comes
  chunked       200 and our page address as a whole chunked body
  closeended    200 and our page address, ended by a close with no length stated
  gzip          200 and our page address with its length, gzip-compressed if the request accepts it
  huge          200 announcing 2 GB and sending it
  hugechunked   2 GB in chunks, with no length announced
  redirectNNN   status NNN (301, 302, 303, 307, 308) to elsewhere, our page address as its body
  otherhost     200 and a page address on another host
  otherport     200 and a page address on elsewhere's port
  userinfo      200 and our address as user info before another host
  trailing      200 and our page address followed by markup
  linebreak     200 and our page address ended by CR LF
  dropafterbody reads the form, then resets the connection without a word
  late          after half a second, 200 and another page address of ours (PAGE with "late")
  trickle       200 announcing 100 bytes, one byte every 0.2 s
  token...      200 and our page address, with the delete token of TOKENS in its header

GET /Policy.html answers the peer's own terms page, which repeats the request's Accept-Language,
GET /missing/Policy.html 404.

Each form either server receives is decoded with Python's own urllib.parse and appended as one
JSON object a line to RECEIVED or to RECEIVED.elsewhere. The path "current" takes the mode set by
GET /mode/MODE. GET /quit ends both. The ports go to
PORTFILE as "OURS ELSEWHERE".

Usage: upload_peer.py RECEIVED PORTFILE OWNER_PID   (it ends by itself when its owner has gone)
"""

import gzip
import html
import http.server
import json
import os
import socket
import struct
import sys
import threading
import time
import urllib.parse

RECEIVED, PORTFILE, OWNER = sys.argv[1], sys.argv[2], int(sys.argv[3])
PAGE = "/p/0123456789abcdef0123456789abcdef"
# The delete token each mode answers with in its header.
TOKENS = {"token": "0123456789abcdef" * 4, "tokenshort": "0123456789abcdef", "tokenupper": "0123456789ABCDEF" * 4,
          "tokenmarkup": "<b>" + "0" * 61}
servers = {}


def origin(name):
    return "http://127.0.0.1:%d" % servers[name].server_address[1]


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def finish(self):
        # The app may drop the connection first (a limit reached), or we reset it ourselves.
        try:
            super().finish()
        except OSError:
            pass

    def answer(self, status, body, headers=()):
        data = body if isinstance(body, bytes) else body.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(data)

    def begin(self, length=None):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        if length is None:
            self.send_header("Transfer-Encoding", "chunked")
        else:
            self.send_header("Content-Length", str(length))
        self.end_headers()

    def record(self, file):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("ascii")
        fields = urllib.parse.parse_qs(body, keep_blank_values=True, strict_parsing=bool(body))
        with open(file, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path,
                                "contentType": self.headers["Content-Type"],
                                "cacheControl": self.headers["Cache-Control"], "fields": fields},
                               ensure_ascii=False) + "\n")

    def do_GET(self):
        if self.server is servers["elsewhere"]:
            self.record(RECEIVED + ".elsewhere")
            self.answer(200, origin("ours") + PAGE)
            return
        if self.path.endswith("/Policy.html"):
            missing = self.path.startswith("/missing/")
            self.answer(404 if missing else 200, "<main><h1>%s</h1><p>%s</p></main>" % (
                "No encontrado" if missing else "Condiciones del servidor",
                html.escape(self.headers.get("Accept-Language", "<none>"))))
            return
        self.answer(200, "bye")
        if self.path.startswith("/mode/"):
            self.server.mode = self.path[len("/mode/"):]
        if self.path == "/quit":
            for server in servers.values():
                threading.Thread(target=server.shutdown).start()

    def do_POST(self):
        if self.server is servers["elsewhere"]:
            self.do_GET()
            return
        self.record(RECEIVED)
        mode = self.path.split("/")[1]
        if mode == "current":
            mode = self.server.mode
        if mode == "flaky":
            self.server.flaky += 1
            mode = "error500" if self.server.flaky == 1 else "ok"
        try:
            self.respond(mode)
        except OSError:
            pass  # the app has gone

    def respond(self, mode):
        page = origin("ours") + PAGE
        if mode == "ok":
            self.answer(200, page)
        elif mode.startswith("token"):
            self.answer(200, page, [("X-Delete-Token", TOKENS[mode])])
        elif mode == "error500":
            self.answer(500, page)
        elif mode == "notaddress":
            self.answer(200, "<html><body>Todo bien</body></html>")
        elif mode == "hang":
            time.sleep(20)
        elif mode in ("reset", "close"):
            self.begin(1000)
            self.wfile.write(page[:30].encode())
            self.wfile.flush()
            time.sleep(0.2)
            if mode == "reset":
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.connection.close()
            self.close_connection = True
        elif mode in ("chunkedcut", "chunked"):
            self.begin()
            self.wfile.write(b"%x\r\n%s\r\n" % (len(page), page.encode()))
            if mode == "chunked":
                self.wfile.write(b"0\r\n\r\n")
                return
            self.wfile.flush()
            time.sleep(0.2)
            self.close_connection = True
        elif mode == "closeended":
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.end_headers()
            self.wfile.write(page.encode())
            self.close_connection = True
        elif mode == "gzip":
            accepted = self.headers.get("Accept-Encoding", "")
            if "gzip" in accepted:
                self.answer(200, gzip.compress(page.encode()), [("Content-Encoding", "gzip")])
            else:
                self.answer(200, page)
        elif mode in ("huge", "hugechunked"):
            self.begin(2 * 1024 ** 3 if mode == "huge" else None)
            block = (page + "\n").encode() * 1024
            chunk = block if mode == "huge" else b"%x\r\n%s\r\n" % (len(block), block)
            for _ in range(2 * 1024 ** 3 // len(block)):
                self.wfile.write(chunk)
        elif mode.startswith("redirect"):
            self.answer(int(mode[len("redirect"):]), page, [("Location", origin("elsewhere") + "/taken")])
        elif mode == "otherhost":
            self.answer(200, "http://ejemplo.invalid" + PAGE)
        elif mode == "otherport":
            self.answer(200, origin("elsewhere") + PAGE)
        elif mode == "userinfo":
            self.answer(200, "http://127.0.0.1:%d@ejemplo.invalid%s" % (servers["ours"].server_address[1], PAGE))
        elif mode == "trailing":
            self.answer(200, page + '"><script>alert(1)</script>')
        elif mode == "late":
            time.sleep(0.5)
            self.answer(200, page.replace("/p/", "/p/late"))
        elif mode == "linebreak":
            self.answer(200, page + "\r\n")
        elif mode == "dropafterbody":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            self.close_connection = True
        elif mode == "trickle":
            self.begin(100)
            for _ in range(100):
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.2)


for name in ("ours", "elsewhere"):
    servers[name] = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    servers[name].daemon_threads = True
    servers[name].flaky = 0
    servers[name].mode = "ok"
threading.Thread(target=servers["elsewhere"].serve_forever, daemon=True).start()


def watch_owner():
    # A test that crashed never says /quit.
    while True:
        time.sleep(1)
        try:
            os.kill(OWNER, 0)
        except OSError:
            os._exit(0)


threading.Thread(target=watch_owner, daemon=True).start()
with open(PORTFILE + ".part", "w") as f:
    f.write("%d %d" % (servers["ours"].server_address[1], servers["elsewhere"].server_address[1]))
os.rename(PORTFILE + ".part", PORTFILE)
servers["ours"].serve_forever()
