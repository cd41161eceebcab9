"""The map on the main screen, played through the automation channel: the shown child map and its
grid, taps through the touch path, travel by slide and by curtain, a move to a map that cannot be
loaded, buffs, and the saves."""
import os

from driver import Game
import subprocess

from test_startup import ntp_server, run_to_main_scene, past_the_opening

GRID = (21, 27)


def colours(path, crop):
    out = subprocess.run(["convert", path, "-crop", crop, "+repage", "-format", "%k", "info:"],
                         capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def play(game):
    return game.state()["play"]


def covered_once(shown):
    """Every cell is covered exactly once by a shown element, a blocked cell or a filler."""
    cells = {}
    rects = [e["rect"] for e in shown["elements"] if e["view_active"]] + shown["fillers"]
    for x, y, w, h in rects:
        for i in range(max(x, 0), min(x + w, GRID[0])):
            for j in range(max(y, 0), min(y + h, GRID[1])):
                cells[(i, j)] = cells.get((i, j), 0) + 1
    for x, y in shown["blocked_cells"]:
        cells[(x, y)] = cells.get((x, y), 0) + 1
    return cells


def start(ctx, ntp):
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), extra_args=["--seed", "7"],
                env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port})
    run_to_main_scene(game)
    past_the_opening(game)
    game.step(40)  # the curtain opens
    return game


def test_the_start_map_is_shown_and_taps_reach_its_elements(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        state = play(game)
        assert state["map"] == "map1" and state["child_map"] == "1" and state["map_name"] == "青石村"
        assert not state["curtain"]["shown"] and not state["tap_mask"]
        shown = state["shown"]
        assert shown["id"] == "1" and shown["fill_around"] is True and shown["fillers"] == []
        ids = [e["id"] for e in shown["elements"]]
        assert "n_elder" in ids and "c_tree1" in ids, ids
        assert all(e["view_active"] for e in shown["elements"] if e["shown"])
        assert game.state()["audio"]["bgm"]["node"] == "BGM_bgm_village", "the village plays its own music"
        shot = os.path.join(ctx.tmp, "map1.png")
        game.send("screenshot", path=shot)
        assert colours(shot, "720x900+0+190") > 200, "the child map's ground and elements are drawn"

        # A tap on an element goes through the touch path: the touch effect plays at the point.
        tap = game.send("play_tap", element="c_tree1")
        assert tap["hit"] is not None and "Element_c_tree1" in tap["hit"], tap
        state = play(game)
        assert any(e["clip"] == "putongdianji" and e["playing"] for e in state["effects"]), state["effects"]
        game.step(30)
        assert not any(e["playing"] for e in play(game)["effects"])
        # A tap on a free cell of the grid hits the ground, no element.
        x, y = next((x, y) for x in range(21) for y in range(27)
                    if all(not (r[0] <= x < r[0] + r[2] and r[1] <= y < r[1] + r[3]) for r in (e["rect"] for e in shown["elements"])))
        assert "Element_" not in (game.send("play_tap", x=x, y=y)["hit"] or "")

        # The tree's wood is saved when the game quits, within the save interval of the last save.
        wood = game.state()["player"]["properties"]["WOOD"]
        assert wood > 0
        assert game.quit() == 0
        with open(os.path.join(ctx.tmp, "data", "SaveData", "user_data"), encoding="utf-8-sig") as saved:
            assert "<wood>%d</wood>" % wood in saved.read()


def test_travel_by_slide_and_by_curtain_and_the_fillers(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("play_move_child_map", child_map="2")
        state = play(game)
        assert state["tap_mask"] and state["move_kind"] == "slide"
        assert state["child_map"] == "2", "the position is stored while the slide runs"
        game.step(32)
        state = play(game)
        assert not state["tap_mask"] and not state["moving"]
        shown = state["shown"]
        assert shown["id"] == "2" and shown["fill_around"] is False
        assert shown["fillers"], "the free cells are covered"
        cells = covered_once(shown)
        assert len(cells) == GRID[0] * GRID[1] and set(cells.values()) == {1}, "every cell once"
        assert game.state()["player"]["child_map"] == "2"
        shot = os.path.join(ctx.tmp, "fillers.png")
        game.send("screenshot", path=shot)
        assert colours(shot, "720x900+0+190") > 200

        # Back to 1 and on to 3 (not a neighbour of 1): the curtain hides the switch.
        game.send("play_move_child_map", child_map="1")
        game.send("play_move_child_map", child_map="3")
        assert play(game)["pending_moves"] == 1
        game.step(32)
        state = play(game)
        assert state["child_map"] == "1" and state["move_kind"] == "curtain"
        game.step(40)
        state = play(game)
        assert state["curtain"]["shown"] and state["curtain"]["closed"] and state["tap_mask"]
        game.step(30)
        state = play(game)
        assert state["child_map"] == "3" and not state["tap_mask"]
        game.step(40)
        assert not play(game)["curtain"]["shown"]


def test_an_unknown_map_sends_the_player_to_the_main_city(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("play_move_map", map="nowhere", child_map="1")
        assert play(game)["tap_mask"], "the old map takes no taps from the start of the switch"
        game.step(70)
        state = game.state()
        assert state["play"]["map"] == "map2" and state["play"]["child_map"] == "4"
        assert state["player"]["map"] == "map2" and "nowhere" not in state["player"]["explored"]
        errors = [l["text"] for l in state["log"] if l["level"] == "error"]
        assert "无法进入地图:nowhere" in errors, errors
        assert {"type": "COMMON_TIP", "text": "该区域暂时无法进入"} in state["play"]["tips"]
        assert not state["play"]["tap_mask"]
        assert state["play"]["enter_main_city"] is True, "the main city's child map shows its button"


def test_buff_badges_and_the_saves(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("set_clock", utc_ms=1798108000000)  # pinned: it moves with the stepped frames
        attack = game.state()["player"]["properties"]["ATTACK"]
        game.send("play_add_buff", buff="buff_courage")
        state = game.state()
        assert state["play"]["buffs"] == [{"id": "buff_courage", "name": "勇气", "left": "60"}]
        assert state["player"]["properties"]["ATTACK"] == attack + 5
        shot = os.path.join(ctx.tmp, "buff.png")
        game.send("screenshot", path=shot)
        # Tapping the badge tells what the buff does.
        badge = next(n for n in game.send("ui_nodes")["nodes"] if n.get("button") == "buff")
        x, y, w, h = badge["rect"]
        assert game.send("ui_tap", x=x + w / 2, y=y + h / 2)["button"] == "buff"
        game.step(2)
        texts = [n.get("text") for n in game.send("ui_nodes")["nodes"] if "PopDialog" in n["path"]]
        assert "武器提升5点 持续60秒" in texts, texts
        game.send("ui_press", dialog="PopDialog", parameter="ok")
        game.step(60 * 5 + 10)
        # Counted down by the once-a-second refresh (whose phase is not the buff's).
        assert 55 <= int(play(game)["buffs"][0]["left"]) <= 56, play(game)["buffs"]
        game.send("focus", focused=False)
        save = os.path.join(ctx.tmp, "data", "SaveData")
        assert os.path.exists(os.path.join(save, "user_data")), os.listdir(save)
        game.step(60 * 60)
        state = game.state()
        assert state["play"]["buffs"] == [] and state["player"]["properties"]["ATTACK"] == attack


def test_a_producer_is_ready_at_once_when_focus_returns_after_its_time(ctx):
    from test_elements import Play
    play = Play(ctx)
    try:
        play.go("4", map_id="map2")
        play.tap("f_farm", frames=10)  # its CLICKED event sets a cool-down of 120 s
        assert play.element("f_farm")["production"] == "producing"
        play.game.send("focus", focused=False)
        clock = play.state()["device_clock_ms"]
        play.game.send("set_clock", utc_ms=clock + 3600 * 1000)
        play.game.send("focus", focused=True)
        play.game.step(10)
        farm = play.element("f_farm")
        assert (farm["production"], farm["time_text"]) == ("produced", "点击收取"), farm
        food = play.properties()["FOOD"]
        play.tap("f_farm", frames=10)  # collects without leaving the child map
        assert play.properties()["FOOD"] == food + 30
        assert play.element("f_farm")["production"] == "idle"
    finally:
        play.quit()
