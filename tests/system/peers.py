"""Real network peers for system tests, started and stopped by the tests themselves."""
import os
import shutil
import socket
import struct
import subprocess
import threading
import time


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class ChronyServer:
    """chronyd serving its own clock over NTP on 127.0.0.1:port, without touching the system clock."""

    def __init__(self, workdir, port=None):
        self.port = port or free_udp_port()
        self.dir = os.path.join(workdir, "chrony")
        os.makedirs(self.dir, exist_ok=True)
        self.conf = os.path.join(self.dir, "chrony.conf")
        with open(self.conf, "w") as f:
            f.write("port %d\nbindaddress 127.0.0.1\nallow 127.0.0.1\nlocal stratum 8\ncmdport 0\n"
                    "pidfile %s/chronyd.pid\ndriftfile %s/drift\n" % (self.port, self.dir, self.dir))
        self.proc = None

    def __enter__(self):
        chronyd = shutil.which("chronyd") or "/usr/sbin/chronyd"
        # chronyd insists on root; a normal user runs it as root of a user namespace of its own.
        prefix = [] if os.geteuid() == 0 else ["unshare", "-r"]
        self.log = open(os.path.join(self.dir, "chronyd.log"), "w")
        self.proc = subprocess.Popen(prefix + [chronyd, "-x", "-d", "-f", self.conf, "-u", "root"],
                                     stdout=self.log, stderr=subprocess.STDOUT)
        self._wait_until_serving()
        return self

    def _wait_until_serving(self):
        request = b"\x1b" + b"\0" * 47
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("chronyd exited: " + open(self.log.name).read())
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
                s.settimeout(0.3)
                try:
                    s.sendto(request, ("127.0.0.1", self.port))
                    if len(s.recv(48)) == 48:
                        return
                except OSError:
                    pass
            time.sleep(0.1)
        raise RuntimeError("chronyd does not answer on port %d" % self.port)

    def __exit__(self, *exc):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.log.close()


class FakeNtpServer:
    """A UDP server on loopback that answers every request with reply(request) or stays silent (None)."""

    def __init__(self, reply):
        self.reply = reply
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.sock.bind(("127.0.0.1", 0))
        self.port = self.sock.getsockname()[1]
        self.requests = 0
        self._thread = threading.Thread(target=self._serve, daemon=True)

    def _serve(self):
        while True:
            try:
                data, peer = self.sock.recvfrom(512)
            except OSError:
                return
            self.requests += 1
            answer = self.reply(data)
            if answer is not None:
                self.sock.sendto(answer, peer)

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *exc):
        self.sock.close()


def ntp_reply(unix_seconds, mode=4, stratum=2):
    packet = bytearray(48)
    packet[0] = 0x18 | mode
    packet[1] = stratum
    struct.pack_into(">II", packet, 40, int(unix_seconds) + 2208988800, 0)
    return bytes(packet)
