#!/usr/bin/env python3
"""Runs benchmark pairs of bench/ in one process each and prints every figure beside its
reference of the same run, with the ratio and the goal.

    bench/scripts/ratios.py [row ...] [--build=build-release] [--min-time=0.5] [--repetitions=5]

Rows: bundles, draw, ui, mapload (default: all). Times are CPU times of the benchmark thread, which
another load on the machine stretches less than wall times. Each benchmark runs several times,
interleaved with its reference in a random order, and the medians are compared: a single run on
the shared machine swings by a third as other builds come and go.
"""
import json
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# row: (benchmark program, filter, [(figure, reference, what is compared, goal)])
ROWS = {
    "bundles": ("bundles_bench", ".", [
        ("BM_RealBundlesEveryEntry", "BM_RealBundlesEveryEntryFormerWay", "GiB/s, 16 bundles read, every entry inflated, vs the former way", ">= 3 x"),
        ("BM_RealBundlesEveryEntry", "BM_RealBundlesRawAes", "GiB/s, the same vs raw AES of the same bytes", "-"),
        ("BM_InflateLibdeflate", "BM_InflateZlib", "GiB/s inflate of the deflated entries, libdeflate vs zlib", "keep the faster"),
        ("BM_Crc32Libdeflate", "BM_Crc32Zlib", "GiB/s CRC-32 of every entry, libdeflate vs zlib", "keep the faster"),
    ]),
    "draw": ("play_bench", "MapFrameDraw", [
        ("BM_MapFrameDraw100Elements", "BM_MapFrameDrawPrescaled", "ms, map scene of 100 elements vs textures pre-scaled to their drawn size", "<= 1.5 ms"),
    ]),
    "ui": ("ui_bench", "RenderFrame2000Nodes500Labels|Bare2000", [
        ("BM_RenderFrame2000Nodes500Labels/0", "BM_Bare2000TexturedRects/0", "ms, 2,000 nodes (every node draws) vs bare textured rects", "<= 1.1 x"),
        ("BM_RenderFrame2000Nodes500Labels/1", "BM_Bare2000TexturedRects/1", "ms, 2,000 nodes (the templates' mix) vs bare textured rects", "<= 1.1 x"),
    ]),
    "mapload": ("map_bench", "LoadMapIntoModel|PugixmlParseOnly", [
        ("BM_LoadMapIntoModel", "BM_PugixmlParseOnly", "ms, generated map read into the model vs pugixml's parse alone", "<= 2 x"),
    ]),
}


def value(bench, per_second):
    if per_second:
        return bench["bytes_per_second"] / 2**30
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[bench["time_unit"]]
    return bench["cpu_time"] * scale


def main():
    build = os.path.join(ROOT, "build-release")
    min_time = "0.5"
    repetitions = "5"
    rows = []
    for arg in sys.argv[1:]:
        if arg.startswith("--build="):
            build = arg.split("=", 1)[1]
        elif arg.startswith("--min-time="):
            min_time = arg.split("=", 1)[1]
        elif arg.startswith("--repetitions="):
            repetitions = arg.split("=", 1)[1]
        else:
            rows.append(arg)
    for row in rows or list(ROWS):
        program, pattern, pairs = ROWS[row]
        out = subprocess.run([os.path.join(build, "bench", program), "--benchmark_filter=" + pattern,
                              "--benchmark_min_time=" + min_time, "--benchmark_repetitions=" + repetitions,
                              "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
                             capture_output=True, text=True, check=True).stdout
        runs = {}
        for b in json.loads(out)["benchmarks"]:
            if b.get("run_type") == "iteration":
                runs.setdefault(b["run_name"], []).append(b)
        for figure, reference, what, goal in pairs:
            per_second = what.startswith("GiB/s")
            f = statistics.median(value(b, per_second) for b in runs[figure])
            r = statistics.median(value(b, per_second) for b in runs[reference])
            print("%-8s %-80s %9.3f  beside %9.3f  ratio %5.2f  goal %s" % (row, what, f, r, f / r, goal))


if __name__ == "__main__":
    main()
