"""The live reload of the authoring tree (--assets-dir) on a temporary copy of assets/: an element
moved in its map file and a renamed element show up on the shown child map within a second with the
player's place and the runtime state kept; a file that no longer reads is reported in the inspector
and the log while the last good content stays, and the report goes once the file reads again."""
import os
import re
import shutil
import subprocess

from driver import Game
from test_startup import run_to_main_scene, past_the_opening

GRID = (21, 27)


def shown(game):
    return game.state()["play"]["shown"]


def free_shift(elements):
    """An element and a one-cell move of it that stays inside the grid and off every other element."""
    rects = {e["id"]: e["rect"] for e in elements}
    for element in elements:
        if not element["view_active"]:
            continue
        x, y, w, h = element["rect"]
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            nx, ny = x + dx, y + dy
            if nx < 0 or ny < 0 or nx + w > GRID[0] or ny + h > GRID[1]:
                continue
            if all(other == element["id"] or nx + w <= ox or ox + ow <= nx or ny + h <= oy or oy + oh <= ny
                   for other, (ox, oy, ow, oh) in rects.items()):
                return element, (nx, ny)
    raise AssertionError("no element of the shown child map can move by one cell")


def edit_element(path, element_id, **fields):
    """Rewrites the first `<field>` after the element's `<id>` in the map file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    at = text.index("<id>%s</id>" % element_id)
    for field, value in fields.items():
        match = re.compile(r"<%s>[^<]*</%s>" % (field, field)).search(text, at)
        text = text[:match.start()] + "<%s>%s</%s>" % (field, value, field) + text[match.end():]
    write(path, text)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def log_text(ctx):
    with open(os.path.join(ctx.tmp, "data", "tapmarch.log"), encoding="utf-8") as f:
        return f.read()


def step_until(game, check, seconds=1.0):
    """Steps at most `seconds` of frames; the frames it took for check() to hold, or None."""
    for frame in range(int(seconds * 60)):
        game.step(1)
        if check():
            return frame + 1
    return None


def test_edits_of_the_authoring_tree_show_within_a_second_and_broken_files_keep_the_last_good(ctx):
    tree = os.path.join(ctx.tmp, "tree")
    shutil.copytree(os.path.join(ctx.source_dir, "assets"), tree)
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"),
                extra_args=["--seed", "3", "--debug-tools", "--assets-dir", tree], env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:9"})
    with game:
        run_to_main_scene(game)
        game.step(40)
        state = game.state()
        where = (state["player"]["map"], state["player"]["child_map"])
        map_file = os.path.join(tree, "Assets", "Game", "MapData", state["play"]["map"] + ".xml")
        element, (x, y) = free_shift(shown(game)["elements"])
        game.send("debug_set_variable", key=77, value=5)
        spot = next((e for e in shown(game)["elements"] if e["kind"] == "COLLECTION" and e["view_active"]), None)
        if spot:
            game.send("play_tap", element=spot["id"])
            game.step(10)
            spot = next(e for e in shown(game)["elements"] if e["id"] == spot["id"])

        edit_element(map_file, element["id"], x=x, y=y, name="挪过的" + element["name"])

        def moved():
            now = next(e for e in shown(game)["elements"] if e["id"] == element["id"])
            return now["rect"][:2] == [x, y] and now["name"] == "挪过的" + element["name"]
        frames = step_until(game, moved)
        assert frames, [e for e in shown(game)["elements"] if e["id"] == element["id"]]
        print("the moved element showed after %d frames (%.2f s of game time)" % (frames, frames / 60))
        state = game.state()
        assert (state["player"]["map"], state["player"]["child_map"]) == where
        assert state["map"]["variables"]["parameters"]["77"] == 5, "the runtime state stays"
        if spot:
            after = next(e for e in shown(game)["elements"] if e["id"] == spot["id"])
            assert after["tap_times"] == spot["tap_times"] and after["bar_share"] == spot["bar_share"], (spot, after)
        assert "live reload: Assets/Game/MapData/" in log_text(ctx)

        # A file that no longer reads: reported, and what was shown stays.
        with open(map_file, encoding="utf-8") as f:
            good_map = f.read()
        write(map_file, good_map[: len(good_map) // 2])
        relative = "Assets/Game/MapData/%s.xml" % state["play"]["map"]
        assert step_until(game, lambda: game.state()["inspector"]["load_errors"]), "the broken file is reported"
        assert game.state()["inspector"]["load_errors"][0]["file"] == relative
        assert "[error] live reload: %s does not read, the last good content stays" % relative in log_text(ctx)
        assert moved()
        game.send("inspector", open=True)
        game.step(20)
        assert "读不了 " + relative in game.state()["inspector"]["text"]
        game.send("screenshot", path=os.path.join(ctx.tmp, "inspector-load-error.png"))

        write(map_file, good_map)
        assert step_until(game, lambda: not game.state()["inspector"]["load_errors"]), "the report goes when the file reads"

        # An element kind's template: a new node shows on the rebuilt child map; a template that no
        # longer reads is reported and the views keep the last good one.
        kind = element["kind"].capitalize() if element["kind"] != "NPC" else "NPC"
        template = os.path.join(tree, "Assets", "UI", "Prefab", "ElementController%s.prefab" % kind)
        with open(template, encoding="utf-8") as f:
            good = f.read()
        probe = '<node name="ReloadProbe" w="60" h="20"><text size="16">探针</text></node>\n  </node>\n</prefab>'
        write(template, good[:good.rindex("</node>")] + probe)

        def probes():
            return [n for n in game.send("ui_nodes")["nodes"] if n["path"].endswith("/ReloadProbe")]
        assert step_until(game, probes), "the rebuilt child map uses the new template"
        write(template, good.replace("</prefab>", ""))
        assert step_until(game, lambda: game.state()["inspector"]["load_errors"])
        # The map file saved again rebuilds the child map: with the last good template.
        reloads = log_text(ctx).count("live reload: Assets/Game/MapData/")
        write(map_file, good_map)
        assert step_until(game, lambda: log_text(ctx).count("live reload: Assets/Game/MapData/") > reloads)
        game.step(2)
        assert probes(), "the last good template stays"
        assert game.quit() == 0


PROBE = """\ufeff<?xml version="1.0" encoding="utf-8"?>
<EventData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <eventTriggerType>NONE</eventTriggerType>
  <id>reload_probe</id>
  <events>
    <EventItemBase xsi:type="EventItemTalkText">
      <type>TALK_TEXT</type>
      <uniqueId>probe_1</uniqueId>
      <name>村长</name>
      <text>%s</text>
    </EventItemBase>
  </events>
</EventData>
"""


def test_common_events_and_tables_reload_and_a_broken_table_keeps_the_last_good(ctx):
    tree = os.path.join(ctx.tmp, "tree")
    shutil.copytree(os.path.join(ctx.source_dir, "assets"), tree)
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"),
                extra_args=["--debug-tools", "--assets-dir", tree], env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:9"})
    with game:
        game.send("set_clock", utc_ms=1798761600000)
        run_to_main_scene(game)
        past_the_opening(game)
        game.step(40)

        # A new common event file, then a new text in it: each run shows the file as it is now.
        probe = os.path.join(tree, "Assets", "Game", "CommonEvent", "reload_probe.xml")
        for text in ("第一版的话", "第二版的话"):
            write(probe, PROBE % text)
            assert step_until(game, lambda: "live reload: Assets/Game/CommonEvent/reload_probe.xml" in log_text(ctx)
                              and log_text(ctx).count("live reload: Assets/Game/CommonEvent/reload_probe.xml") >= (1 if text == "第一版的话" else 2))
            game.send("event_run", id="reload_probe")
            assert game.state()["events"]["widgets"]["talk"]["text"] == text
            game.step(60)
            game.send("event_tap")
            game.step(5)
            assert not game.state()["events"]["running"]

        # A table without one of its columns does not read: reported, and the last good stays.
        for name, header, broken in (("Prop", "id,name,", "id,nom,"), ("MapLook", "id,describe,look,", "id,describe,luk,")):
            table = os.path.join(tree, "Assets", "Game", "Csv", name + ".csv")
            with open(table, encoding="utf-8", newline="") as f:
                good = f.read()
            write(table, good.replace(header, broken, 1))
            assert step_until(game, lambda: game.state()["inspector"]["load_errors"]), name
            assert game.state()["inspector"]["load_errors"][0]["file"] == "Assets/Game/Csv/%s.csv" % name
            if name == "Prop":
                prop = good.split("\r\n")[2].split(",")[0]
                game.send("debug_give", prop=prop, count=2)
                assert game.state()["player"]["props"][prop] == 2
            with open(table, "w", encoding="utf-8", newline="") as f:
                f.write(good)
            assert step_until(game, lambda: not game.state()["inspector"]["load_errors"])
        assert game.quit() == 0


def test_a_folder_that_is_no_authoring_tree_is_refused(ctx):
    run = subprocess.run([ctx.binary, "--headless", "--assets-dir", ctx.tmp, "--data-dir", os.path.join(ctx.tmp, "data")],
                         capture_output=True, text=True, timeout=30)
    assert run.returncode == 2 and "--assets-dir takes the authoring tree" in run.stderr, run.stderr
