"""The real window under Xvfb: the same automation, a screenshot of the window, a clean quit."""
import os
import shutil
import signal
import subprocess
import time

from driver import Game, window_env


def xvfb_display(ctx):
    """Starts Xvfb on a free display number; returns (process, display)."""
    for number in range(90, 140):
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1400x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                return proc, ":%d" % number
            if proc.poll() is not None:
                break
            time.sleep(0.05)
        proc.kill()
    raise RuntimeError("cannot start Xvfb")


def test_window_screenshot_and_quit(ctx):
    assert shutil.which("Xvfb"), "Xvfb is installed by scripts/setup"
    xvfb, display = xvfb_display(ctx)
    try:
        env = {"DISPLAY": display, "SDL_AUDIODRIVER": "dummy"}
        with Game(ctx.binary, env=env, headless=False) as game:
            game.step(10)
            shot = os.path.join(ctx.tmp, "window.png")
            game.send("screenshot", path=shot)
            with open(shot, "rb") as f:
                assert f.read(8) == b"\x89PNG\r\n\x1a\n"
            assert game.quit() == 0
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(timeout=10)


def test_terminate_signal_ends_the_window_cleanly(ctx):
    xvfb, display = xvfb_display(ctx)
    try:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **window_env())
        proc = subprocess.Popen([ctx.binary, "--data-dir", os.path.join(ctx.tmp, "data")], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        time.sleep(1.5)
        assert proc.poll() is None, proc.stderr.read()
        proc.send_signal(signal.SIGTERM)
        assert proc.wait(timeout=10) == 0
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(timeout=10)
