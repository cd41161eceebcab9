"""The UI toolkit in the real binary, headless: Chinese text in a screenshot, taps through the
hit testing, the node listing and button presses of the automation channel."""
import os
import subprocess

from driver import Game


def open_content(game):
    """Copies the packaged bundles into the data directory and reads their index."""
    game.send("check_hot_fix")
    game.step(600, until=("hot_fix.finished", True))
    assert game.send("load_asset_bundle_config")["loaded"]


def colours(path, crop=None):
    """Number of distinct colours of a PNG (or of a crop "WxH+X+Y" of it), by ImageMagick."""
    args = ["convert", path]
    if crop:
        args += ["-crop", crop, "+repage"]
    out = subprocess.run(args + ["-format", "%k", "info:"], capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def node_with_text(nodes, text):
    return next(n for n in nodes if n.get("text") == text)


def test_chinese_text_renders_into_the_screenshot(ctx):
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), boot=False) as game:
        open_content(game)
        shot = os.path.join(ctx.tmp, "empty.png")
        game.send("screenshot", path=shot)
        assert colours(shot) == 1  # nothing drawn yet: the background only

        game.send("ui_instantiate", path="Assets/UI/Prefab/LoadingScene.prefab")
        game.step(1)
        shot = os.path.join(ctx.tmp, "loading.png")
        game.send("screenshot", path=shot)
        nodes = game.send("ui_nodes")["nodes"]
        title = node_with_text(nodes, "点点进军")
        x, y, w, h = (int(v) for v in title["rect"])
        # Anti-aliased glyphs over the gradient give many colours inside the title's rectangle,
        # and the glyphs themselves are the title colour, not missing-glyph boxes.
        assert colours(shot, "%dx%d+%d+%d" % (w, h, x, y)) > 50
        gold = subprocess.run(["convert", shot, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage",
                               "-fill", "black", "+opaque", "#f0c05a", "-fill", "white", "-opaque", "#f0c05a",
                               "-format", "%[fx:mean]", "info:"], capture_output=True, text=True, check=True)
        assert 0.02 < float(gold.stdout) < 0.6, gold.stdout
        status = next(n for n in nodes if n["path"].endswith("LoadingScene/Status"))
        assert status["rect"] == [60.0, 945.0, 600.0, 50.0]


def test_taps_reach_the_topmost_button_and_stop_at_a_blocker(ctx):
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), boot=False) as game:
        open_content(game)
        game.send("ui_instantiate", path="Assets/UI/Prefab/GameDialog.prefab")
        game.step(1)
        nodes = game.send("ui_nodes", under="UIRoot/GameDialog")["nodes"]
        # (The main-city button shows only on child maps that allow it; the map button always.)
        label = node_with_text(nodes, "地图")
        x, y, w, h = label["rect"]
        tap = game.send("ui_tap", x=x + w / 2, y=y + h / 2)
        assert tap["button"] == "Map", tap
        settings = next(n for n in nodes if n.get("button") == "Settings")
        assert game.send("ui_press", dialog="GameDialog", parameter="Settings")["node"].endswith("SettingsBtn")
        # The loading screen on top is a full-screen blocker: the same tap reaches no button.
        game.send("ui_instantiate", path="Assets/UI/Prefab/LoadingScene.prefab")
        tap = game.send("ui_tap", x=x + w / 2, y=y + h / 2)
        assert tap == {"ok": True, "button": None, "hit": "UIRoot/LoadingScene"}, tap
        sx, sy, sw, sh = settings["rect"]
        assert sw == 96 and sh == 120
        state = game.state()
        assert state["dialogs"] == []
        # The battle panel's map plays its music, looping.
        assert state["audio"]["can_play_bgm"] is True and state["audio"]["bgm"]["loop"] is True, state["audio"]
