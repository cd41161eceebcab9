"""Drives the real tapmarch binary through its automation channel (JSON lines on stdin/stdout)."""
import atexit
import json
import os
import shutil
import subprocess
import tempfile
import threading


class GameError(RuntimeError):
    pass


# Data folders the driver made itself. A test may start a second game on the first one's folder
# after it quit, so they are removed when the test process ends, not when a game does.
_owned_data_dirs = []
atexit.register(lambda: [shutil.rmtree(path, ignore_errors=True) for path in _owned_data_dirs])


def owned_data_dir():
    path = tempfile.mkdtemp(prefix="tapmarch-data-")
    _owned_data_dirs.append(path)
    return path


def window_env():
    """Environment for a run with a real window. Under a sanitizer build leak checking is off
    there: the X11 and GL drivers are unloaded before the check and their leaks show up as
    unknown modules outside the game's code (headless runs keep it on)."""
    if os.environ.get("TAPMARCH_SANITIZED"):
        return {"ASAN_OPTIONS": "detect_leaks=0"}
    return {}


class Game:
    """One running `tapmarch --headless --control -` process.

    With boot=False the game starts no scene (no loading screen), so a test can drive one layer
    (the version check, the loader, the UI toolkit) by hand.
    Every command returns the decoded answer; an answer with "ok": false raises GameError.
    stderr (the log) is collected in `stderr_lines` for failure reports.
    """

    def __init__(self, binary, data_dir=None, assets_dir=None, extra_args=(), env=None, prefix=(), headless=True,
                 boot=True):
        self.data_dir = data_dir or owned_data_dir()
        args = list(prefix) + [binary, "--control", "-", "--data-dir", self.data_dir]
        if headless:
            args.insert(len(prefix) + 1, "--headless")
        if assets_dir:
            args += ["--assets", assets_dir]
        if not boot:
            args += ["--start-scene", "none"]
        args += list(extra_args)
        full_env = dict(os.environ)
        # No test reaches the outside network: the world clock asks a closed loopback port (a
        # refused query, local time) unless the test starts a time server of its own.
        full_env.setdefault("TAPMARCH_NTP_SERVER_URL", "127.0.0.1:9")
        if not headless:
            full_env.update(window_env())
        full_env.update(env or {})
        self.stderr_lines = []
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=full_env, text=True, encoding="utf-8", errors="replace")
        self._stderr_thread = threading.Thread(target=self._drain_stderr, daemon=True)
        self._stderr_thread.start()

    def _drain_stderr(self):
        for line in self.proc.stderr:
            self.stderr_lines.append(line.rstrip("\n"))

    def send(self, cmd, **args):
        request = dict(args, cmd=cmd)
        self.proc.stdin.write(json.dumps(request, ensure_ascii=False) + "\n")
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            raise GameError("tapmarch exited (code %s) during %r; log tail:\n%s"
                            % (self.proc.poll(), request, "\n".join(self.stderr_lines[-30:])))
        answer = json.loads(line)
        if not answer.get("ok"):
            raise GameError("%r failed: %s" % (request, answer.get("error")))
        return answer

    def step(self, frames=1, dt=1.0 / 60, until=None):
        args = {"frames": frames, "dt": dt}
        if until:
            args["until"] = {"field": until[0], "equals": until[1]}
        return self.send("step", **args)

    def state(self):
        return self.send("state")["state"]

    def settle(self):
        """Frames until the map stands still and its curtain is open: a move has arrived."""
        self.step(600, until=("play.moving", False))
        self.step(600, until=("play.curtain.shown", False))
        self.step(5)

    def move(self, child_map, map_id=None):
        """Goes to a child map of the map shown, or of map_id, as the game's own moves do, and
        waits until it has arrived."""
        if map_id:
            self.send("play_move_map", map=map_id, child_map=child_map)
        else:
            self.send("play_move_child_map", child_map=child_map, send=True)
        self.step(5)
        self.settle()

    def quit(self, timeout=30):
        if self.proc.poll() is None:
            try:
                self.send("quit")
            except (GameError, BrokenPipeError, OSError):
                pass
            try:
                self.proc.stdin.close()
            except OSError:
                pass
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            try:
                self.quit()
            except Exception:
                self.proc.kill()
