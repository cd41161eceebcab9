#!/usr/bin/env python3
"""Runs the test_* functions of one system-test file against the built binary.

usage: run.py TEST_FILE --binary PATH --build-dir DIR --source-dir DIR [-k NAME]
Each test function takes a `ctx` (binary, build_dir, source_dir, tmp: a fresh directory).
"""
import argparse
import importlib.util
import os
import shutil
import sys
import tempfile
import time
import traceback


class Context:
    def __init__(self, args, tmp):
        self.binary = os.path.abspath(args.binary)
        self.build_dir = os.path.abspath(args.build_dir)
        self.source_dir = os.path.abspath(args.source_dir)
        self.tmp = tmp


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("test_file")
    parser.add_argument("--binary", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("-k", dest="only", default=None)
    args = parser.parse_args()

    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.path.insert(0, os.path.join(os.path.abspath(args.source_dir), "tools", "play"))  # the driver and the play bot
    spec = importlib.util.spec_from_file_location("system_test", args.test_file)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)

    tests = [(name, fn) for name, fn in vars(module).items() if name.startswith("test_") and callable(fn)]
    if args.only:
        tests = [(n, f) for n, f in tests if args.only in n]
    failures = 0
    for name, fn in tests:
        tmp = tempfile.mkdtemp(prefix="tapmarch-%s-" % name)
        started = time.monotonic()
        try:
            fn(Context(args, tmp))
            print("PASS %s (%.1fs)" % (name, time.monotonic() - started), flush=True)
            shutil.rmtree(tmp, ignore_errors=True)
        except Exception:
            failures += 1
            print("FAIL %s (files kept in %s)" % (name, tmp), flush=True)
            traceback.print_exc()
    print("%d of %d passed" % (len(tests) - failures, len(tests)))
    return 1 if failures or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
