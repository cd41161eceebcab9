"""Helpers of the benchmark scripts: the real binary, Xvfb, process CPU time and resident memory."""
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "system"))
sys.path.insert(0, os.path.join(ROOT, "tools", "play"))  # the automation driver the window test uses

from test_window import xvfb_display  # noqa: E402  (one way to start Xvfb for tests and benchmarks)

# Nothing listens there: the world-clock refresh fails at once, as without a network.
NO_NETWORK = {"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:9", "SDL_AUDIODRIVER": "dummy"}


def binary(argv):
    """The game binary: the first argument, else build-release/tapmarch."""
    path = argv[1] if len(argv) > 1 else os.path.join(ROOT, "build-release", "tapmarch")
    if not os.path.exists(path):
        sys.exit("no binary %s (build build-release first, docs/benchmarks.md)" % path)
    return path


def cpu_seconds(pid):
    """User plus system CPU time of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Controlled:
    """The game under automation (`--control -`), headless unless a display is given."""

    def __init__(self, path, data_dir, extra=(), display=None):
        args = [path, "--control", "-", "--data-dir", data_dir] + list(extra)
        env = dict(os.environ, **NO_NETWORK)
        if display:
            env["DISPLAY"] = display
        else:
            args.insert(1, "--headless")
        self.started = time.monotonic()
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     text=True, env=env)

    def send(self, cmd, **args):
        self.proc.stdin.write(json.dumps(dict(args, cmd=cmd)) + "\n")
        self.proc.stdin.flush()
        return json.loads(self.proc.stdout.readline())

    def step_until_main_scene(self):
        while not self.send("step", frames=1, until={"field": "scene", "equals": "MainScene"})["reached"]:
            pass
        return time.monotonic() - self.started

    def close(self):
        self.send("quit")
        self.proc.wait(timeout=30)


def ratio(value, reference):
    return value / reference if reference else float("inf")


def temp_dir():
    return tempfile.mkdtemp(prefix="tapmarch-bench-")
