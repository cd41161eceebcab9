"""A new player's path through the game, played through the automation channel with a fixed seed:
what the player sees on the way is checked where a fault was found."""
import os
import subprocess

from driver import Game

from test_startup import ntp_server, run_to_main_scene, past_the_opening

MAIN = "UIRoot/MainSceneUI/DialogNode/GameDialog"
BATTLE = MAIN + "/BattleDialog"


def start(ctx, ntp, data="data"):
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, data), extra_args=["--seed", "3"],
                env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port})
    run_to_main_scene(game)
    past_the_opening(game)
    game.step(40)  # the curtain opens
    return game


def rect_of(nodes, path):
    return next(n["rect"] for n in nodes if n["path"] == path)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def test_the_battle_panel_buttons_stand_clear_of_the_map(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        nodes = game.send("ui_nodes", under=BATTLE)["nodes"]
        grid = rect_of(nodes, BATTLE + "/MapArea")
        buttons = [n for n in nodes if n.get("button") in ("MainCity", "Map", "Settings")]
        assert {n["button"] for n in buttons} >= {"Map", "Settings"}, buttons
        for button in buttons:
            assert not overlap(button["rect"], grid), (button, grid)
        # The passage in the grid's right-hand columns takes its own tap.
        tap = game.send("play_tap", element="mv_village_east")
        assert "Element_mv_village_east" in (tap["hit"] or ""), tap
        # The map's name stands in the row of buttons, over no cell and no button.
        plate = next(n["rect"] for n in nodes if n["path"].endswith("MapView/MapName"))
        assert not overlap(plate, grid), (plate, grid)
        for button in buttons:
            assert not overlap(button["rect"], plate), (button, plate)
        # The map's 21 x 27 grid keeps its cells square enough to read: nine tenths of 720 x 900.
        assert grid[2] >= 640 and grid[3] >= 800, grid
        assert grid[1] + grid[3] <= 1100 + 1, grid


def test_the_event_widgets_stand_over_the_main_screen_and_under_the_other_dialogs(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("event_bubble", x=360, y=640, text="村口的井水很甜。")
        order = [n["path"] for n in game.send("ui_nodes")["nodes"]]
        bubble = next(i for i, p in enumerate(order) if "EventWidgetNode" in p)
        assert bubble > max(i for i, p in enumerate(order) if "/GameDialog/" in p), "the bubble shows over the map"
        game.send("ui_open_dialog", dialog="BuildingUpGradeDialog.prefab", parameters={"buildingId": "farm"})
        order = [n["path"] for n in game.send("ui_nodes")["nodes"]]
        bubble = next(i for i, p in enumerate(order) if "EventWidgetNode" in p)
        assert bubble < min(i for i, p in enumerate(order) if "BuildingUpGradeDialog" in p), \
            "the upgrade dialog covers the map's speech bubble"


def pixels_like(path, crop, colour):
    """How many pixels of the crop are within 12% of the colour."""
    out = subprocess.run(["convert", path, "-crop", crop, "+repage", "-fuzz", "12%", "-fill", "white", "-opaque", colour,
                          "-fill", "black", "+opaque", "white", "-format", "%[fx:mean*w*h]", "info:"],
                         capture_output=True, text=True, check=True)
    return float(out.stdout.strip())


def test_the_silk_stalls_goods_stay_on_their_plate(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("play_move_map", map="map2", child_map="5")
        game.step(120)
        silk = next(e for e in game.state()["play"]["shown"]["elements"] if e["id"] == "p_silk")
        assert silk["get_text"] == "丝绸 + 1", silk  # the goods by their name
        nodes = game.send("ui_nodes", under=BATTLE)["nodes"]
        plate = next(n["rect"] for n in nodes if n["path"].endswith("Element_p_silk/Get"))
        shot = os.path.join(ctx.tmp, "silk.png")
        game.send("screenshot", path=shot)
        x, y, w, h = (int(round(v)) for v in plate)
        on_plate = pixels_like(shot, "%dx%d+%d+%d" % (w, h, x, y), "#c8f5a0")
        past_plate = pixels_like(shot, "%dx%d+%d+%d" % (40, h, x + w, y), "#c8f5a0")
        assert on_plate > 50, on_plate
        assert past_plate == 0, "the goods text runs past its plate (%d pixels)" % past_plate


def bag_nodes(game):
    return [n["path"].rsplit("/BagDialog/", 1)[-1] for n in game.send("ui_nodes", under=MAIN + "/BagDialog")["nodes"]]


def test_the_bag_shows_its_info_panel_only_with_props(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("ui_press", dialog=MAIN, parameter="Bag")
        game.step(40)
        shown = bag_nodes(game)
        assert "Info/Empty" in shown, shown
        assert not any(p.startswith(("Info/Icon", "Info/Title", "Info/Describe")) for p in shown), shown
        # A prop bought at the silk stall fills the panel, frame and all.
        game.send("ui_press", dialog=MAIN, parameter="Battle")
        game.step(40)
        game.send("play_move_map", map="map2", child_map="5")
        game.step(120)
        game.send("play_tap", element="p_silk")
        game.step(10)
        assert game.state()["player"]["props"].get("silk") == 1
        game.send("ui_press", dialog=MAIN, parameter="Bag")
        game.step(40)
        shown = bag_nodes(game)
        assert {"Info/IconBg", "Info/Icon", "Info/Title"} <= set(shown) and "Info/Empty" not in shown, shown


def test_a_long_speech_bubble_holds_all_its_lines(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        bubble_path = "UIRoot/MainSceneUI/DialogNode/EventWidgetNode/WidgetControllerBubble/Bubble"
        game.send("event_bubble", x=360, y=640, text="要去主城吗？")
        short = next(n["rect"] for n in game.send("ui_nodes", under=bubble_path)["nodes"] if n["path"] == bubble_path)
        # The villager's bubble: seventeen characters at the map's size 35 take two lines.
        game.step(300)  # the opening's tip has faded
        game.step(200)  # and the short bubble
        before = os.path.join(ctx.tmp, "before.png")
        game.send("screenshot", path=before)
        game.send("play_tap", element="n_villager")
        game.step(10)
        assert game.state()["events"]["widgets"]["bubble"]["text"] == "村口的井水很甜，渴了就去打一桶吧。"
        rect = next(n["rect"] for n in game.send("ui_nodes", under=bubble_path)["nodes"] if n["path"] == bubble_path)
        assert rect[3] > short[3], (rect, short)
        shot = os.path.join(ctx.tmp, "bubble.png")
        game.send("screenshot", path=shot)
        x, y, w, h = (int(round(v)) for v in rect)
        assert pixels_like(shot, "%dx%d+%d+%d" % (w, h, x, y), "#3a2a1a") > 100
        # The strip above the bubble looks as it did before the bubble (the ground has dark specks).
        strip = "%dx%d+%d+%d" % (w - 40, 30, x + 20, y - 32)
        above = pixels_like(shot, strip, "#3a2a1a") - pixels_like(before, strip, "#3a2a1a")
        assert above <= 0, "the bubble's text runs over its top (%d pixels)" % above


def test_the_warehouse_says_why_it_is_empty(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("ui_press", dialog=MAIN, parameter="WareHouse")
        game.step(40)
        assert game.state()["screens"]["warehouse"]["rates"] == [0.0] * 5, "a new player produces nothing yet"
        nodes = game.send("ui_nodes", under=MAIN + "/WareHouseDialog")["nodes"]
        texts = [n.get("text") for n in nodes]
        assert "还没有建筑在产出资源" in texts, texts
        assert not any("/Rows/" in n["path"] for n in nodes)
