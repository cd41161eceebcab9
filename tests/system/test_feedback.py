"""What the player is told, played headless through the automation channel: tips shown together
stay apart, the warehouse's numbers after the first upgrade, the main-city button in the main
city, a game without a sound card, the advertising offer and cool-down look, and an offer that
cannot open."""
import os
import re
import shutil

from driver import Game
from test_screens import PREFAB, START, record, start_game, nodes, tap_button, tips, screens, switch_tab, screenshot
from test_startup import run_to_main_scene, past_the_opening

FRONT = "UIRoot/MainSceneUI/FrontNode"
WAREHOUSE = "UIRoot/MainSceneUI/DialogNode/GameDialog/WareHouseDialog"


def floating_tips(game):
    """The shown tips (plain and reward tips) in draw order: (rect, text), one per tip. Clones of
    one template share their path, so a tip is its root node and the nodes drawn after it."""
    shown = []
    for node in nodes(game, FRONT):
        parts = node["path"][len(FRONT) + 1:].split("/")
        if len(parts) < 2 or parts[0] not in ("TipDialog", "RewardDialog"):
            continue
        if len(parts) == 2:
            shown.append([node["rect"], ""])
        if node.get("text") and shown:
            shown[-1][1] += node["text"]
    return [(rect, text) for rect, text in shown]


def assert_apart(shown):
    for i, (a, text_a) in enumerate(shown):
        for b, text_b in shown[i + 1:]:
            apart = a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]
            assert apart, "%r overlaps %r: %r %r" % (text_a, text_b, a, b)


def test_a_collection_of_two_resources_shows_every_tip_apart(ctx):
    saved = record(food=0, stone=0, auto={"autoFood": 60, "autoStone": 30}, last=START)
    with start_game(ctx, saved) as game:
        game.send("set_clock", utc_ms=(START + 1800) * 1000)
        switch_tab(game, "WareHouse")
        tap_button(game, "OK", WAREHOUSE)
        game.step(6)
        shown = floating_tips(game)
        texts = [text for _, text in shown]
        assert "粮食 X 30" in texts and "石头 X 15" in texts and "成功领取收益！" in texts, texts
        assert_apart(shown)
        screenshot(ctx, game, "tips_stacked")
        for _ in range(8):  # apart while they rise
            game.step(6)
            assert_apart(floating_tips(game))
        assert game.quit() == 0


def test_income_starts_with_the_first_producer_and_follows_the_clock(ctx):
    # A first run; the farm is upgraded 950 s later (its first producer) for 120 food an hour.
    with start_game(ctx, record(gold=200, extra="<wood>100</wood>")) as game:
        game.send("set_clock", utc_ms=(START + 950) * 1000)
        game.send("ui_open_dialog", dialog="BuildingUpGradeDialog.prefab", parameters={"buildingId": "farm"})
        game.step(2)
        assert screens(game)["upgrade"]["enough"] is True, screens(game)["upgrade"]
        game.send("ui_press", dialog="Assets/UI/Prefab/BuildingUpGradeDialog.prefab", parameter="OK")
        game.send("ui_press", dialog="Assets/UI/Prefab/BuildingUpGradeDialog.prefab", parameter="Close")
        game.step(2)
        player = game.state()["player"]
        assert player["properties"]["AUTO_FOOD"] == 120 and player["last_warehouse_time"] == START + 950, player
        switch_tab(game, "WareHouse")
        page = screens(game)["warehouse"]
        assert page["rates"][0] == 120 and page["income_time"] < 2, page  # not 950 s at once
        # Half an hour in frames that do not end on whole seconds: the page keeps to the clock.
        game.step(2572, dt=0.7)
        page = screens(game)["warehouse"]
        elapsed = page["income_time"]
        assert 1799 <= elapsed <= 1801, page
        row = [n["text"] for n in nodes(game, WAREHOUSE + "/Rows/Row0") if n.get("text")]
        assert row == ["粮食", "0", "60", "120/h"], row
        screenshot(ctx, game, "warehouse")
        tap_button(game, "OK", WAREHOUSE)
        assert game.state()["player"]["properties"]["FOOD"] == 60  # paid as shown
        assert game.quit() == 0


def test_the_main_city_button_in_the_main_city_says_so(ctx):
    with start_game(ctx, record(where=("map2", "4"))) as game:
        game.step(60)
        battle = "UIRoot/MainSceneUI/DialogNode/GameDialog/BattleDialog"
        assert game.state()["play"]["enter_main_city"] is True
        tap_button(game, "MainCity", battle)
        assert "你已经在主城了" in tips(game), tips(game)
        assert not [n for n in nodes(game, FRONT + "/PopDialog") if n.get("text") == "是否回到主城？"]
        assert game.quit() == 0


def test_without_a_sound_card_sound_is_off_said_once(ctx):
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), env={"SDL_AUDIODRIVER": "no-such-driver"})
    with game:
        _, log = run_to_main_scene(game)
        game.step(30)
        log += game.state()["log"]
        texts = [line["text"] for line in log]
        off = [t for t in texts if t.startswith("声音已关闭")]
        assert len(off) == 1, off
        assert not [t for t in texts if "cannot decode sound" in t], [t for t in texts if "sound" in t][:5]
        assert game.quit() == 0


def test_the_advertising_offer_and_the_cool_down_look_are_drawn(ctx):
    from test_elements import OFFER, Play, offer_texts
    play = Play(ctx)
    try:
        play.wait_for_ad()
        play.tap("ad_gift", frames=2)
        assert offer_texts(play)
        screenshot(ctx, play.game, "ad_offer")
        play.game.send("ui_press", dialog=OFFER, parameter="Watch")
        play.game.step(2)
        play.game.send("ad_watch")
        play.game.step(300)  # the bubble of its event has gone
        spot = play.element("ad_gift")
        assert spot["cool_down_look"] == {"shown": True, "text": "09:56"}, spot
        look = [n for n in nodes(play.game) if "/CoolDown" in n["path"] and n.get("text")]
        assert [n["text"] for n in look] == ["09:56"], look
        # The badge leaves the gift's name readable.
        rects = {n["path"].rsplit("/", 1)[1]: n["rect"] for n in nodes(play.game) if "/Element_ad_gift/" in n["path"]}
        assert rects["Badge"][1] + rects["Badge"][3] <= rects["NamePlate"][1], rects
        screenshot(ctx, play.game, "cool_down")
    finally:
        play.quit()


def test_an_offer_that_cannot_open_leaves_the_spot_ready_for_the_next_tap(ctx):
    from test_elements import START_MS
    tree = os.path.join(ctx.tmp, "tree")
    shutil.copytree(os.path.join(ctx.source_dir, "assets"), tree)
    os.remove(os.path.join(tree, "Assets", "UI", "Prefab", "AdOfferDialog.prefab"))
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), extra_args=["--seed", "20261224", "--debug-tools", "--assets-dir", tree])
    with game:
        game.send("set_clock", utc_ms=START_MS)
        run_to_main_scene(game)
        past_the_opening(game)
        assert game.step(300, until=("ads.rewarded.state", "loaded"))["reached"]
        log = []
        for _ in range(2):  # each tap asks again
            game.send("play_tap", element="ad_gift")
            game.step(2)
            state = game.state()
            log += [line["text"] for line in state["log"]]
            spot = next(e for e in state["play"]["shown"]["elements"] if e["id"] == "ad_gift")
            assert spot["offering"] is False, spot
        assert log.count("advertising offer could not open") == 2, [t for t in log if "offer" in t]
        assert game.quit() == 0


def overflowing_texts(game, where):
    """Every shown text whose drawn picture leaves its box, the area the clipping nodes above it
    leave, or (an element's name) its name plate; one pixel of rounding allowed."""
    def inside(inner, outer):
        return (inner[0] >= outer[0] - 1 and inner[1] >= outer[1] - 1 and
                inner[0] + inner[2] <= outer[0] + outer[2] + 1 and inner[1] + inner[3] <= outer[1] + outer[3] + 1)
    found = []
    shown = nodes(game)
    plates = {n["path"][:-len("Plate")]: n["rect"] for n in shown if n["path"].endswith("/NamePlate")}
    for node in shown:
        drawn = node.get("text_rect")
        if not node.get("text") or not drawn or drawn[2] <= 0:
            continue
        # An element's name stands on its plate, not on the map's ground.
        for box, what in ((node["rect"], "box"), (node.get("clip"), "clip"), (plates.get(node["path"]), "plate")):
            if box and not inside(drawn, box):
                found.append("%s: %s %r leaves its %s: %r outside %r" % (where, node["path"], node["text"], what, drawn, box))
    return found


def settle(game):
    game.step(600, until=("play.moving", False))
    game.step(90)  # the curtain opens, arrival texts settle


def test_every_text_fits_its_box_on_every_screen_and_child_map(ctx):
    saved = record(gold=300, food=50, props={"axe": 2, "herb": 1}, auto={"autoFood": 20, "autoStone": 7}, last=START - 1800)
    problems = []
    with start_game(ctx, saved) as game:
        problems += overflowing_texts(game, "main screen")
        for tab in ("Bag", "WareHouse"):
            switch_tab(game, tab)
            problems += overflowing_texts(game, tab)
        switch_tab(game, "Battle")
        dialogs = [("MapDialog.prefab", {}), ("SettingDialog.prefab", {}), ("ShopDialog.prefab", {})]
        dialogs += [("BuildingUpGradeDialog.prefab", {"buildingId": b}) for b in ("farm", "lumber", "barracks")]
        dialogs += [("AdOfferDialog.prefab", {"reward": "r_gift"})]
        for dialog, parameters in dialogs:
            game.send("ui_open_dialog", dialog=dialog, parameters=parameters)
            game.step(3)
            problems += overflowing_texts(game, dialog + " " + str(parameters))
            game.send("ui_press", dialog=PREFAB + dialog, parameter="Cancel" if "AdOffer" in dialog else "Close")
            game.step(2)
        # The event widgets: the village elder's talk and choice, the medic's offer, a bubble.
        game.send("play_tap", element="n_elder")
        game.step(40)
        game.send("event_run", id="common_heal")
        seen = set()
        for _ in range(30):
            widgets = game.state()["events"]["widgets"]
            shown = [kind for kind in ("talk", "select", "commit_prop", "aside") if widgets[kind]["shown"]]
            if not shown:
                break
            seen.add(shown[0])
            problems += overflowing_texts(game, "event widget " + shown[0])
            if shown[0] == "select":
                game.send("event_pick", index=0)
            elif shown[0] == "commit_prop":
                game.send("event_leave")
            else:
                game.send("event_tap")
            game.step(40)
        assert seen == {"talk", "select", "commit_prop"}, seen
        game.send("event_bubble", x=600, y=700, text="这口井的水很甜，走累了就来喝一口吧！")
        game.step(2)
        problems += overflowing_texts(game, "bubble")
        # Every child map of every map the content holds.
        maps_dir = os.path.join(ctx.source_dir, "assets", "Assets", "Game", "MapData")
        for map_id in sorted(f[:-4] for f in os.listdir(maps_dir) if f.endswith(".xml")):
            with open(os.path.join(maps_dir, map_id + ".xml"), encoding="utf-8-sig") as f:
                first = re.search(r"<ChildMapData[^>]*>\s*<id>([^<]+)</id>", f.read())
            game.send("play_move_map", map=map_id, child_map=first.group(1) if first else "1")
            settle(game)
            play = game.state()["play"]
            if play["map"] != map_id:
                problems.append("map %s did not load" % map_id)
                continue
            for child in play["child_maps"]:
                game.send("play_move_child_map", child_map=child["id"], send=True)
                settle(game)
                problems += overflowing_texts(game, "%s/%s" % (map_id, child["id"]))
    assert not problems, "\n".join(problems)


def test_a_map_bubble_goes_when_the_battle_page_is_left(ctx):
    with start_game(ctx) as game:
        game.send("event_bubble", x=360, y=600, text="前面就是山贼营地")
        game.step(2)
        assert game.state()["events"]["widgets"]["bubble"]["shown"] is True
        switch_tab(game, "Bag")
        assert game.state()["events"]["widgets"]["bubble"]["shown"] is False
        assert not [n for n in nodes(game) if n.get("text") == "前面就是山贼营地"]
        assert game.quit() == 0
