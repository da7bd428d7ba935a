"""What the share server's tests share: starting a real server, posting to it as the app does,
raw exchanges over a socket, and a real PostgreSQL started in a temporary folder."""

import base64
import contextlib
import ctypes
import os
import pwd
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

SERVER = None  # the program under test, set by each test file from its command line
HERE = os.path.dirname(os.path.abspath(__file__))
PICTURE = open(os.path.join(HERE, "picture.jpg"), "rb").read()
TOO_WIDE = open(os.path.join(HERE, "too_wide.jpg"), "rb").read()
FORM = "application/x-www-form-urlencoded"
UPLOAD_PATH = "/UploadFromGallery.ashx?debug=false"


def app_base64(data):
    """Base64 as the app sends it: a line feed after every 76 characters."""
    text = base64.b64encode(data).decode()
    return "\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def form(**fields):
    return urllib.parse.urlencode(fields).encode()


def upload_body(name="x", data=PICTURE):
    return form(text=name, imageData=app_base64(data))


class Server:
    """One real server process on a free loopback port, with its own data folder unless given one."""

    def __init__(self, *flags, data_dir=None, listen="127.0.0.1:0", scheme="http", wrapper=()):
        self.own_data = data_dir is None
        self.data = data_dir or tempfile.mkdtemp(prefix="share-test-")
        self.stderr = tempfile.TemporaryFile()  # noqa: SIM115 - closed by stop()
        self.process = subprocess.Popen([*wrapper, SERVER, "--listen", listen, "--data-dir", self.data, *flags],
                                        stdout=subprocess.PIPE, stderr=self.stderr, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"listening on (%s://(\[[0-9a-f:]+\]|[0-9.]+):(\d+))" % scheme, line)
        if not match:
            raise RuntimeError("the server did not start: " + line + self.log())
        self.url = match.group(1)
        self.host = match.group(2).strip("[]")
        self.port = int(match.group(3))
        self.upload_url = self.url + UPLOAD_PATH

    def log(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")

    def kill(self):
        self.process.kill()
        self.process.wait(timeout=10)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()
        self.stderr.close()
        if self.own_data:
            shutil.rmtree(self.data, ignore_errors=True)

    def stored(self):
        return sorted(os.listdir(os.path.join(self.data, "pictures")))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


def python_post(url, body, content_type=FORM, headers=None, timeout=30):
    request = urllib.request.Request(url, data=body, method="POST",
                                     headers={"Content-Type": content_type, "Cache-Control": "no-cache",
                                              **(headers or {})})
    try:
        with urllib.request.urlopen(request, timeout=timeout) as answer:
            return answer.status, answer.read().decode()
    except urllib.error.HTTPError as error:
        return error.code, error.read().decode()


def curl_post(url, body, content_type=FORM, *flags):
    with tempfile.NamedTemporaryFile() as f:
        f.write(body)
        f.flush()
        out = subprocess.run(["curl", "-s", "-S", *flags, "-X", "POST", "-H", "Content-Type: " + content_type,
                              "--data-binary", "@" + f.name, "-w", "\n%{http_code}", url],
                             capture_output=True, check=True, timeout=30).stdout.decode()
    text, _, status = out.rpartition("\n")
    return int(status), text


def get(url, timeout=30):
    try:
        with urllib.request.urlopen(url, timeout=timeout) as answer:
            return answer.status, dict(answer.headers), answer.read()
    except urllib.error.HTTPError as error:
        return error.code, dict(error.headers), error.read()


def exchange(port, data, host="127.0.0.1", half_close=False, timeout=5, source=None):
    """Sends raw bytes and reads until the server closes; returns (answer, closed)."""
    with socket.create_connection((host, port), source_address=(source, 0) if source else None) as s:
        s.sendall(data)
        if half_close:
            s.shutdown(socket.SHUT_WR)
        s.settimeout(timeout)
        answer = b""
        try:
            while chunk := s.recv(65536):
                answer += chunk
        except socket.timeout:
            return answer, False
        except ConnectionResetError:
            pass
        return answer, True


def statuses(answer):
    """The status codes of every response in a stream of answers."""
    return [int(code) for code in re.findall(rb"HTTP/1\.1 (\d{3}) ", answer)]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def network_of_its_own(*ipv6_addresses):
    """Runs the block, and every server and client it starts, in a network namespace made for it whose
    loopback also holds the given IPv6 addresses with their prefixes ("2001:db8::1/64"), so clients can
    send from addresses the machine has not got; the machine's own network stays as it is. Skips where
    no namespace can be made."""
    if not os.path.exists("/proc/thread-self/ns/net") or not shutil.which("ip"):
        raise unittest.SkipTest("network namespaces need Linux and the ip command")
    if not os.path.exists("/proc/sys/net/ipv6"):
        raise unittest.SkipTest("this system has no IPv6")
    new_network = 0x40000000  # CLONE_NEWNET
    libc = ctypes.CDLL(None, use_errno=True)
    home = os.open("/proc/thread-self/ns/net", os.O_RDONLY)
    try:
        if libc.unshare(new_network) != 0:
            raise unittest.SkipTest("cannot make a network namespace (it takes root or CAP_SYS_ADMIN): " +
                                    os.strerror(ctypes.get_errno()))
        try:
            subprocess.run(["ip", "link", "set", "lo", "up"], check=True, capture_output=True)
            for address in ipv6_addresses:
                subprocess.run(["ip", "-6", "addr", "add", address, "dev", "lo", "nodad"], check=True,
                               capture_output=True)
            yield
        finally:
            # Back to the machine's network; the namespace goes with the last process in it.
            if libc.setns(home, new_network) != 0:
                raise OSError(ctypes.get_errno(), "cannot return to the machine's network namespace")
    finally:
        os.close(home)


# Two ends of one IPv6 /64, and an address of the next /64 over, which differs from it in the last bit
# of the prefix alone.
SAME_64 = ("2001:db8:1:2::10", "2001:db8:1:2:ffff:ffff:ffff:fffe")
NEXT_64 = "2001:db8:1:3::10"


def two_ipv6_networks():
    """network_of_its_own with the addresses of SAME_64 and NEXT_64."""
    return network_of_its_own(*(address + "/64" for address in SAME_64 + (NEXT_64,)))


class Postgres:
    """A real PostgreSQL 15 in a temporary folder, run by the postgres user when the test is root."""

    BIN = "/usr/lib/postgresql/15/bin"

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="share-pg-")
        self.port = free_port()
        self.as_user = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("postgres")
            os.chown(self.folder, user.pw_uid, user.pw_gid)
            self.as_user = ["runuser", "-u", "postgres", "--"]
        data = os.path.join(self.folder, "data")
        self.run(os.path.join(self.BIN, "initdb"), "-D", data, "-A", "trust", "-U", "postgres", "--no-sync",
                 "-E", "UTF8")
        self.run(os.path.join(self.BIN, "pg_ctl"), "-D", data, "-w", "-l", os.path.join(self.folder, "log"),
                 "-o", "-p %d -k %s -c listen_addresses=127.0.0.1 -c fsync=off" % (self.port, self.folder),
                 "start")
        self.data = data
        self.url = "postgresql://postgres@127.0.0.1:%d/postgres" % self.port

    def run(self, *command):
        subprocess.run([*self.as_user, *command], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       cwd=self.folder)

    def query(self, sql, url=None):
        out = subprocess.run(["psql", "-X", "-A", "-t", "-q", url or self.url, "-c", sql], check=True,
                             capture_output=True, text=True).stdout
        return [line.split("|") for line in out.splitlines() if line]

    def stop(self):
        try:
            self.run(os.path.join(self.BIN, "pg_ctl"), "-D", self.data, "-m", "immediate", "-w", "stop")
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)


def kill_during_uploads(server, seconds, senders=8, end=None):
    """Uploads from several clients at once and kills the server after the given time (or ends it
    another way); returns the page addresses that were answered before it was gone."""
    stop = threading.Event()
    answered = []

    def keep_uploading():
        while not stop.is_set():
            try:
                status, text = python_post(server.upload_url, upload_body("y"), timeout=5)
            except OSError:
                return
            if status == 200:
                answered.append(text)

    threads = [threading.Thread(target=keep_uploading) for _ in range(senders)]
    for t in threads:
        t.start()
    time.sleep(seconds)
    (end or server.kill)()
    stop.set()
    for t in threads:
        t.join()
    return answered


def wait_until(condition, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def resident_mb(pid, field="VmRSS:"):
    """The process's resident memory now, or with VmHWM: at its peak."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field):
                return int(line.split()[1]) / 1024
    return 0


def slow_readers(server, count):
    """Connections that will take an answer only a few bytes at a time."""
    readers = []
    for _ in range(count):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.connect(("127.0.0.1", server.port))
        readers.append(s)
    return readers
