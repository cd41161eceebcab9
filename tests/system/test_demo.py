"""The headless demo that `scripts/play` runs without a display: the play bot reaches the ending
and the screenshots are written; its tour photographs every screen, widget and child map."""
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


def test_the_tour_photographs_every_screen_widget_and_child_map(ctx):
    out = os.path.join(ctx.tmp, "tour")
    run = subprocess.run([sys.executable, os.path.join(ctx.source_dir, "tools", "play", "demo.py"), ctx.binary, out,
                          "--tour"], capture_output=True, text=True, timeout=400)
    assert run.returncode == 0, run.stdout + run.stderr
    shots = sorted(os.listdir(out))
    shown = {name[4:-4] for name in shots}  # "012_cool_down.png": what it shows
    for what in ("loading", "opening", "elder_talk", "elder_select", "bubble", "heal_commit_prop", "ad_offer",
                 "cool_down", "tab_bag", "MapDialog", "SettingDialog", "ShopDialog", "BuildingUpGradeDialog",
                 "warehouse_collected_tips", "inspector_4", "map1_5", "map6_2"):
        assert what in shown, (what, shots)
    assert all(colours(os.path.join(out, name)) > 200 for name in shots), shots
