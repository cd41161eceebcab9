#!/usr/bin/env python3
"""Start-up to the main screen and resident memory there, beside a bare start of the same binary
(no scene) measured in the same run. Fresh: a new data directory (the packaged bundles are
copied into it first); warm: the same one again. Headless under automation, and in a real
window under Xvfb (the real-time loop, no automation): from the process start to the main
screen's dialog in the log. No network: the world clock fails at once.

    bench/scripts/startup.py [build-release/tapmarch] [--runs=N]
"""
import os
import statistics
import subprocess
import sys
import time

import benchlib


def headless_start(path, data_dir):
    game = benchlib.Controlled(path, data_dir)
    seconds = game.step_until_main_scene()
    game.send("step", frames=2)
    rss = benchlib.rss_mib(game.proc.pid)
    # Drawn once, as a window would: the shown images decoded and their textures made.
    game.send("screenshot", path=os.path.join(data_dir, "main.png"))
    drawn = benchlib.rss_mib(game.proc.pid)
    game.close()
    return seconds, rss, drawn


def bare_start(path):
    game = benchlib.Controlled(path, benchlib.temp_dir(), extra=["--start-scene", "none"])
    game.send("step", frames=1)
    seconds = time.monotonic() - game.started
    rss = benchlib.rss_mib(game.proc.pid)
    game.close()
    return seconds, rss, rss


def window_start(path, display, data_dir):
    """Seconds from the process start to the main screen in a real window, and the memory there."""
    log = os.path.join(data_dir, "tapmarch.log")
    if os.path.exists(log):
        os.remove(log)
    env = dict(os.environ, DISPLAY=display, **benchlib.NO_NETWORK)
    started = time.monotonic()
    proc = subprocess.Popen([path, "--data-dir", data_dir], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = None
    while time.monotonic() - started < 30 and proc.poll() is None:
        if os.path.exists(log) and "create dialog:Assets/UI/Prefab/GameDialog.prefab" in open(log, encoding="utf-8", errors="replace").read():
            seconds = time.monotonic() - started
            break
        time.sleep(0.005)
    time.sleep(1)  # the main screen drawn
    rss = benchlib.rss_mib(proc.pid)
    proc.terminate()
    proc.wait(timeout=30)
    return seconds, rss


def main():
    args = [a for a in sys.argv if not a.startswith("--runs")]
    runs = 5
    for a in sys.argv:
        if a.startswith("--runs="):
            runs = int(a.split("=")[1])
    path = benchlib.binary(args)
    bare = [bare_start(path) for _ in range(runs)]
    fresh, warm = [], []
    for _ in range(runs):
        data_dir = benchlib.temp_dir()
        fresh.append(headless_start(path, data_dir))
        warm.append(headless_start(path, data_dir))
    xvfb, display = benchlib.xvfb_display(None)
    try:
        window_fresh, window_warm = [], []
        for _ in range(runs):
            data_dir = benchlib.temp_dir()
            window_fresh.append(window_start(path, display, data_dir))
            window_warm.append(window_start(path, display, data_dir))
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
    median = lambda rows, i: statistics.median(r[i] for r in rows if r[i] is not None)
    b = median(bare, 0)
    print("medians of %d runs" % runs)
    print("bare start (no scene)              %.3f s   %.1f MiB" % (b, median(bare, 1)))
    for name, rows in (("headless start, fresh", fresh), ("headless start, warm", warm)):
        print("%-34s %.3f s   %.1f MiB, %.1f MiB once drawn   (%.1f x bare; goal <= 0.15 s, <= 45 MiB)"
              % (name, median(rows, 0), median(rows, 1), median(rows, 2), benchlib.ratio(median(rows, 0), b)))
    for name, rows in (("window start, fresh", window_fresh), ("window start, warm", window_warm)):
        print("%-34s %.3f s   %.1f MiB   (goal <= 1 s)" % (name, median(rows, 0), median(rows, 1)))


if __name__ == "__main__":
    main()
