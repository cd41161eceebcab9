"""The headless demo that `scripts/play` runs without a display: the play bot reaches the ending
and the screenshots are written."""
import os
import subprocess
import sys

from test_startup import colours


def test_the_demo_plays_to_the_ending_and_writes_its_screenshots(ctx):
    out = os.path.join(ctx.tmp, "shots")
    run = subprocess.run([sys.executable, os.path.join(ctx.source_dir, "tools", "play", "demo.py"), ctx.binary, out,
                          "--most-shots", "3"], capture_output=True, text=True, timeout=400)
    assert run.returncode == 0, run.stdout + run.stderr
    assert "reached the ending" in run.stdout, run.stdout
    assert "demo: 目标 点一点村长，听听他怎么说" in run.stdout, run.stdout
    shots = sorted(os.listdir(out))
    assert len(shots) == 4 and shots[-1] == "04_last.png", shots
    assert all(colours(os.path.join(out, name)) > 200 for name in shots), shots
