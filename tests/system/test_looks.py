"""The looks of the maps in the real binary: each map's ground and filler pieces (Csv/MapLook.csv)
are repeated over the child map and its filler blocks, never one picture stretched, and a map
that names no music plays its look's; and no two pictures of the image table look alike."""
import csv
import itertools
import os
import subprocess

from test_map_play import start
from test_startup import ntp_server


def pixels(path, rect):
    """The RGB rows of a screen rectangle [x, y, w, h] of a screenshot."""
    x, y, w, h = (int(round(v)) for v in rect)
    raw = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    assert len(raw) == w * h * 3
    return [raw[r * w * 3:(r + 1) * w * 3] for r in range(h)]


def repeated_share(lines):
    """The share of lines that equal the line before: a picture stretched along that direction
    repeats whole lines of pixels (a 160 pixel picture over 700 rows repeats three in four)."""
    return sum(1 for a, b in zip(lines, lines[1:]) if a == b) / max(len(lines) - 1, 1)


def columns(rows):
    w = len(rows[0]) // 3
    return [b"".join(row[c * 3:c * 3 + 3] for row in rows) for c in range(w)]


def image_nodes(game, under):
    return [n for n in game.send("ui_nodes", under=under)["nodes"] if "sprite" in n]


def test_ground_and_fillers_are_tiled_from_the_maps_look(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        state = game.state()
        assert state["audio"]["bgm"]["node"] == "BGM_bgm_village"
        game.send("play_move_child_map", child_map="2")
        game.step(32)
        panel = "UIRoot/MainSceneUI/DialogNode/GameDialog"
        nodes = image_nodes(game, panel)
        ground = next(n for n in nodes if n["path"].endswith("ChildMap_2"))
        assert ground["sprite"].endswith("look_village_ground.png") and ground.get("tiled"), ground
        fillers = [n for n in nodes if "/ChildMap_2/Filler" in n["path"]]
        assert fillers and all(n["sprite"].endswith("look_village_filler.png") and n.get("tiled") for n in fillers)

        shot = os.path.join(ctx.tmp, "fillers.png")
        game.send("screenshot", path=shot)
        # The tallest and the widest filler: inside their border, no run of whole rows or columns
        # repeats as a stretched picture's would, and the pieces are not one flat colour.
        # (Of the pieces at least two cells across, so that their inside is more than the border.)
        tall = max((n for n in fillers if n["rect"][2] >= 60), key=lambda n: n["rect"][3])
        wide = max((n for n in fillers if n["rect"][3] >= 60), key=lambda n: n["rect"][2])
        assert tall["rect"][3] > 400, tall
        for node in (tall, wide):
            x, y, w, h = node["rect"]
            inner = pixels(shot, [x + 16, y + 16, w - 32, h - 32])
            assert repeated_share(inner) < 0.1, (node, repeated_share(inner))
            assert repeated_share(columns(inner)) < 0.1, (node, repeated_share(columns(inner)))
            assert len({row[i:i + 3] for row in inner for i in range(0, len(row), 3)}) > 50, node
        # The ground between the elements is the tile too: its rows do not repeat either.
        gx, gy, gw, gh = ground["rect"]
        strip = pixels(shot, [gx, gy + gh - 40, gw, 30])
        assert repeated_share(strip) < 0.5


def test_the_main_city_has_its_own_look_and_music(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("play_move_map", map="map2", child_map="4")
        game.step(120)
        state = game.state()
        assert state["play"]["map"] == "map2"
        assert state["audio"]["bgm"]["node"] == "BGM_bgm_city"
        nodes = image_nodes(game, "UIRoot/MainSceneUI/DialogNode/GameDialog")
        ground = next(n for n in nodes if n["path"].endswith("ChildMap_4"))
        assert ground["sprite"].endswith("look_city_ground.png"), ground
        blocks = [n for n in nodes if "/ChildMap_4/Block_" in n["path"] or "/ChildMap_4/Filler" in n["path"]]
        assert blocks and all(n["sprite"].endswith("look_city_filler.png") for n in blocks), blocks


def thumbnail(path):
    """The picture over white, shrunk to 16 x 16: RGB bytes."""
    return subprocess.run(["convert", path, "-background", "white", "-flatten", "-resize", "16x16!", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def test_no_two_pictures_of_the_image_table_look_alike(ctx):
    # Two characters (or things) drawn alike are taken for one: every picture the content can
    # name differs from every other by more than a change of expression or hair on the same figure.
    game = os.path.join(ctx.source_dir, "assets", "Assets", "Game")
    with open(os.path.join(game, "Csv", "ImageRes.csv"), encoding="utf-8-sig") as f:
        names = sorted({row[3] for row in list(csv.reader(f))[2:]})
    thumbs = {name: thumbnail(os.path.join(game, "Image", name + ".png")) for name in names}
    alike = []
    for a, b in itertools.combinations(names, 2):
        difference = sum(abs(x - y) for x, y in zip(thumbs[a], thumbs[b])) / len(thumbs[a])
        if difference < 3:
            alike.append("%s and %s (%.1f)" % (a, b, difference))
    assert not alike, alike
