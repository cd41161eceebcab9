#!/usr/bin/env python3
"""Sizes and speed of the browser build, measured in one run against the local server:

    bench/web_start.py [BUILD_WEB_DIR] [--runs N]      (scripts/web --build first)

Prints the .wasm, .data and .js sizes (raw and as served, gzip), the first download (what the
first start transfers: page, code, package and bundles), the time from navigation to the main
screen on a first start (a fresh profile each run) and on a later one (a reload: bundles from
the browser's storage), and the frame time on the map: the game's own work per frame and the
interval between animation frames. Headless Chromium renders WebGL on the CPU (SwiftShader)."""
import argparse
import gzip
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "system"))
from cdp import Chromium  # noqa: E402
from web_page import Page, phone, serve_build  # noqa: E402


def size(path):
    with open(path, "rb") as f:
        data = f.read()
    return len(data), len(gzip.compress(data, 6))


def to_main(page, start):
    started = time.monotonic()
    start()
    page.wait(lambda s: s["scene"] == "MainScene", "the main screen")
    return time.monotonic() - started


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-web"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    for name in ("index.wasm", "index.data", "index.js"):
        raw, packed = size(os.path.join(args.build, name))
        print("%-11s %8.0f KB  (%.0f KB gzip)" % (name, raw / 1024, packed / 1024))
    bundles = os.path.join(args.build, "assets", "AssetBundles")
    raw = sum(os.path.getsize(os.path.join(bundles, n)) for n in os.listdir(bundles))
    print("bundles     %8.0f KB  (%d files)" % (raw / 1024, len(os.listdir(bundles))))

    server, url = serve_build(ROOT, args.build)
    first, later, work, interval, download = [], [], [], [], []
    with tempfile.TemporaryDirectory() as tmp:
        for _ in range(args.runs):
            with Chromium(tmp) as browser:
                phone(browser)
                page = Page(browser)
                first.append(to_main(page, lambda: browser.call("Page.navigate", url=url)))
                download.append(browser.evaluate(
                    "performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
                    ".reduce((sum, e) => sum + e.transferSize, 0)"))
                later.append(to_main(page, lambda: browser.call("Page.reload")))
                page.wait(lambda s: s.get("play") and not s["play"]["curtain"]["shown"], "the map")
                time.sleep(2)
                work.append(page.state()["frame_work_ms"])
                interval.append(browser.evaluate(
                    "new Promise(done => { const t = []; const f = now => { t.push(now);"
                    " if (t.length < 121) requestAnimationFrame(f); else done((t[120] - t[0]) / 120); };"
                    " requestAnimationFrame(f); })"))
    server.shutdown()
    print("first download      %.0f KB" % (statistics.median(download) / 1024))
    print("first start         %.2f s to the main screen (median of %d; %s)"
          % (statistics.median(first), len(first), ", ".join("%.2f" % t for t in first)))
    print("later start         %.2f s (reload, bundles stored)" % statistics.median(later))
    print("frame on the map    %.2f ms of the game's work, %.1f ms between animation frames"
          % (statistics.median(work), statistics.median(interval)))


if __name__ == "__main__":
    main()
