"""The main scene's screens played headless through the automation channel: idle income after the
device clock moves forward, building upgrades to the top level, the shop, the settings' switches
and delete-save, and a screenshot of every screen."""
import json
import os
import time

from driver import Game
from test_startup import run_to_main_scene, past_the_opening
from test_ui_render import colours

PREFAB = "Assets/UI/Prefab/"
MAIN = PREFAB + "GameDialog.prefab"
# 2027-01-01 00:00:00 UTC, in seconds.
START = 1798761600


def record(gold=100, food=0, stone=0, props=None, auto=None, last=START, extra="", where=("map1", "1")):
    """A player record as the game writes it, with only the fields a test needs (`auto`: more
    numeric fields by name, the rates above all)."""
    fields = "".join("<%s>%d</%s>" % (k, v, k) for k, v in (auto or {}).items())
    items = "".join("<item><key><string>%s</string></key><value><int>%d</int></value></item>" % (k, v)
                    for k, v in (props or {}).items())
    return ('\ufeff<?xml version="1.0" encoding="utf-8"?>\n<UserSaveData>'
            "<gold>%d</gold><diamond>2</diamond><food>%d</food><stone>%d</stone>%s"
            "<lastGetWardHouseTime>%d</lastGetWardHouseTime><curMapId>%s</curMapId><curChildMapId>%s</curChildMapId>"
            "<props>%s</props>%s</UserSaveData>" % (gold, food, stone, fields, last, where[0], where[1], items, extra))


def start_game(ctx, saved=None, env=None):
    data = os.path.join(ctx.tmp, "data")
    saves = os.path.join(data, "SaveData")
    os.makedirs(saves, exist_ok=True)
    if saved:
        with open(os.path.join(saves, "user_data"), "w", encoding="utf-8", newline="") as f:
            f.write(saved)
    game = Game(ctx.binary, data_dir=data, env=env)
    game.send("set_clock", utc_ms=START * 1000)
    run_to_main_scene(game)
    past_the_opening(game)
    return game


def nodes(game, under=""):
    args = {"under": under} if under else {}
    return game.send("ui_nodes", **args)["nodes"]


def dialog_node(game, key):
    return next(n["path"] for n in nodes(game) if n["path"].endswith("/" + key.split("/")[-1].split(".")[0]))


def tap_button(game, parameter, under):
    """Taps the centre of the first shown button with that parameter, through the real hit testing."""
    button = next(n for n in nodes(game, under) if n.get("button") == parameter)
    x, y, w, h = button["rect"]
    answer = game.send("ui_tap", x=x + w / 2, y=y + h / 2)
    assert answer["button"] == parameter, (parameter, answer)
    game.step(2)


def texts(game, under):
    return [n["text"] for n in nodes(game, under) if n.get("text")]


def tips(game):
    return texts(game, "UIRoot/MainSceneUI/FrontNode/TipDialog")


def screens(game):
    return game.state()["screens"]


def switch_tab(game, parameter):
    tap_button(game, parameter, "UIRoot/MainSceneUI/DialogNode/GameDialog/TabBar")
    game.step(40)
    assert screens(game)["main"]["sliding"] is False


def screenshot(ctx, game, name):
    path = os.path.join(ctx.tmp, name + ".png")
    game.send("screenshot", path=path)
    assert colours(path) > 200, name  # art and text, not a blank or single-colour frame
    return path


def test_idle_income_after_two_hours_within_the_caps(ctx):
    # Gold 600 an hour would give 1200 in two hours: the warehouse holds 1000.
    saved = record(gold=5, food=10, auto={"autoFood": 30, "autoStone": 7, "autoGold": 600}, last=START)
    with start_game(ctx, saved) as game:
        game.send("set_clock", utc_ms=(START + 7200) * 1000)
        switch_tab(game, "WareHouse")
        page = screens(game)["warehouse"]
        assert page["income_time"] == 7200, page
        assert page["rates"] == [30, 7, 0, 0, 600]
        rows = "UIRoot/MainSceneUI/DialogNode/GameDialog/WareHouseDialog/Rows/"
        assert texts(game, rows + "Row0") == ["粮食", "10", "60", "30/h"]
        assert texts(game, rows + "Row1") == ["石头", "0", "14", "7/H"]
        assert texts(game, rows + "Row4") == ["金币", "5", "1000", "600/h"]
        assert not [n for n in nodes(game, rows) if n["path"].endswith("Row2")]  # no wood is produced
        screenshot(ctx, game, "warehouse")

        tap_button(game, "OK", "UIRoot/MainSceneUI/DialogNode/GameDialog/WareHouseDialog")
        state = game.state()
        props = state["player"]["properties"]
        assert (props["FOOD"], props["STONE"], props["GOLD"]) == (70, 14, 1005)
        assert state["player"]["last_warehouse_time"] == START + 7200
        assert "成功领取收益！" in tips(game)
        game.step(90)  # the collection animation ends; the pending income starts again from 0
        name, count, pending, _ = texts(game, rows + "Row0")
        assert (name, count) == ("粮食", "70") and float(pending) < 0.1, pending
        assert screens(game)["warehouse"]["geting"] is False
        assert game.quit() == 0


def test_upgrade_a_building_twice_to_its_top_level(ctx):
    saved = record(gold=500, food=200, props={"axe": 1})
    with start_game(ctx, saved) as game:
        game.send("ui_open_dialog", dialog="BuildingUpGradeDialog.prefab", parameters={"buildingId": "lumber"})
        game.step(2)
        path = dialog_node(game, "BuildingUpGradeDialog")
        shown = texts(game, path)
        assert "伐木场" in shown and "Lv.1 -> Lv.2" in shown, shown
        assert "500/60" in shown and "200/40" in shown and "1/1" in shown, shown
        screenshot(ctx, game, "upgrade")

        tap_button(game, "OK", path)
        assert "Lv.2 -> Lv.3" in texts(game, path)
        assert game.state()["player"]["buildings"] == {"lumber": 2}
        tap_button(game, "OK", path)
        state = game.state()
        assert state["player"]["buildings"] == {"lumber": 3}
        props = state["player"]["properties"]
        assert (props["GOLD"], props["FOOD"], props["AUTO_WOOD"]) == (240, 40, 210)
        assert state["player"]["props"].get("axe", 0) == 0
        assert state["screens"]["upgrade"]["max_level"] is True
        assert "已经升到满级" in texts(game, path)
        tap_button(game, "OK", path)
        # The two upgrades' equal tips, shown at one time, are one tip.
        assert tips(game).count("升级成功") == 1 and "已经升到满级" in tips(game), tips(game)
        tap_button(game, "Close", path)
        assert screens(game)["upgrade"] is None
        assert game.quit() == 0


def test_a_building_of_the_main_city_opens_its_upgrade(ctx):
    saved = record(gold=300, auto={"iron": 30}, where=("map2", "4"))
    with start_game(ctx, saved) as game:
        game.step(60)
        game.send("play_tap", element="n_smith")
        game.step(40)
        assert game.state()["events"]["widgets"]["talk"]["shown"] is True
        game.send("event_tap")  # the smith's words, then the upgrade item of his event
        game.step(5)
        upgrade = screens(game)["upgrade"]
        assert (upgrade["building"], upgrade["level"], upgrade["enough"]) == ("smithy", 1, True), upgrade
        tap_button(game, "OK", dialog_node(game, "BuildingUpGradeDialog"))
        state = game.state()
        assert state["player"]["buildings"] == {"smithy": 2}
        props = state["player"]["properties"]
        assert (props["GOLD"], props["IRON"], props["ATTACK"], props["DEFENSE"]) == (200, 10, 15, 4), props
        assert "升级成功" in tips(game)
        assert game.quit() == 0


def test_shop_refuses_too_little_gold_then_sells(ctx):
    saved = record(gold=20, auto={"autoGold": 100}, last=START - 3600)
    with start_game(ctx, saved) as game:
        # The main screen's shop tab is not open yet.
        tap_button(game, "Shop", "UIRoot/MainSceneUI/DialogNode/GameDialog/TabBar")
        assert "随后续主线剧情开放" in texts(game, "UIRoot/MainSceneUI/FrontNode/PopDialog")
        game.send("ui_press", dialog="PopDialog", parameter="ok")

        game.send("ui_open_dialog", dialog="ShopDialog.prefab")
        game.step(2)
        path = dialog_node(game, "ShopDialog")
        screenshot(ctx, game, "shop")
        # The state lists the goods in the order their buy buttons stand.
        products = game.state()["screens"]["shop"]["products"]
        key_row = next(p for p in products if p["prop"] == "key")
        assert key_row["name"] == "铜钥匙" and key_row["price"] == 30 and key_row["count"] == 1, products
        assert len([n for n in nodes(game, path + "/Panel/Products") if n.get("button") == "buy"]) == len(products)
        key = next(n for n in nodes(game, path + "/Panel/Products") if n.get("text") == "铜钥匙")
        x, y, w, h = key["rect"]
        game.send("ui_tap", x=x + w / 2, y=y + h / 2)
        game.step(1)
        state = game.state()
        assert "金币不足" in tips(game)
        assert state["player"]["properties"]["GOLD"] == 20 and "key" not in state["player"]["props"]

        # An hour of market income pays for it.
        game.send("ui_press", dialog=path, parameter="Close")
        game.step(1)
        switch_tab(game, "WareHouse")
        tap_button(game, "OK", "UIRoot/MainSceneUI/DialogNode/GameDialog/WareHouseDialog")
        assert game.state()["player"]["properties"]["GOLD"] == 120
        game.send("ui_open_dialog", dialog="ShopDialog.prefab")
        game.step(2)
        game.send("ui_tap", x=x + w / 2, y=y + h / 2)
        game.step(1)
        state = game.state()
        assert state["player"]["properties"]["GOLD"] == 90
        assert state["player"]["props"]["key"] == 1
        assert "购买成功" in tips(game)
        assert " X 1" in texts(game, "UIRoot/MainSceneUI/FrontNode/RewardDialog")
        assert game.quit() == 0


def test_delete_save_leaves_no_progress_and_a_new_game(ctx):
    # A game in the main city with a buff running.
    buff = "<buffs><item><key><string>buff_guard</string></key><value><long>%d</long></value></item></buffs>" % START
    saved = record(gold=777, props={"axe": 2}, extra=buff, where=("map2", "4"))
    with start_game(ctx, saved) as game:
        state = game.state()
        assert (state["play"]["map"], state["play"]["child_map"]) == ("map2", "4"), state["play"]
        assert [b["id"] for b in state["play"]["buffs"]] == ["buff_guard"]
        tap_button(game, "Settings", "UIRoot/MainSceneUI/DialogNode/GameDialog")
        path = dialog_node(game, "SettingDialog")
        tap_button(game, "delData", path)
        assert "确定要删档吗？" in texts(game, "UIRoot/MainSceneUI/FrontNode/PopDialog")
        game.send("ui_press", dialog="PopDialog", parameter="cancel")
        assert os.path.exists(os.path.join(game.data_dir, "SaveData", "user_data"))

        tap_button(game, "delData", path)
        game.send("ui_press", dialog="PopDialog", parameter="ok")
        game.step(2)
        state = game.state()
        player = state["player"]
        assert player["properties"]["GOLD"] == 100 and player["props"] == {} and player["buffs"] == {}
        assert (player["map"], player["child_map"]) == ("map1", "1")
        # The screen shows the new game: the start map, no badge of the old buff, the new numbers.
        assert (state["play"]["map"], state["play"]["child_map"]) == ("map1", "1"), state["play"]
        assert state["play"]["buffs"] == []
        assert "100" in texts(game, "UIRoot/MainSceneUI/DialogNode/GameDialog/TopBar/Gold")
        assert [d["key"] for d in state["dialogs"]][-1] == PREFAB + "SettingDialog.prefab"  # still open
        assert game.quit() == 0
    # Nothing of the deleted game is left in the data directory; what the quit wrote is the new game.
    saves = os.path.join(ctx.tmp, "data", "SaveData")
    names = sorted(os.listdir(saves))
    assert not [n for n in names if "map2" in n], names
    with open(os.path.join(saves, "user_data"), encoding="utf-8-sig") as f:
        stored = f.read()
    assert "<gold>100</gold>" in stored and "buff_guard" not in stored and "axe" not in stored, stored


def test_every_screen_is_drawn(ctx):
    saved = record(gold=300, food=50, props={"axe": 2, "herb": 1}, auto={"autoFood": 20}, last=START - 1800)
    with start_game(ctx, saved) as game:
        screenshot(ctx, game, "main")
        switch_tab(game, "Bag")
        shown = texts(game, "UIRoot/MainSceneUI/DialogNode/GameDialog/BagDialog")
        assert "斧头" in shown and "2" in shown, shown
        screenshot(ctx, game, "bag")
        switch_tab(game, "WareHouse")
        screenshot(ctx, game, "warehouse")
        switch_tab(game, "Battle")
        assert screens(game)["main"]["panel"].endswith("/BattleDialog")
        for parameter, dialog in (("Map", "MapDialog"), ("Settings", "SettingDialog")):
            tap_button(game, parameter, "UIRoot/MainSceneUI/DialogNode/GameDialog/BattleDialog")
            screenshot(ctx, game, dialog)
            tap_button(game, "Close", dialog_node(game, dialog))
        for dialog in ("ShopDialog.prefab", "BuildingUpGradeDialog.prefab"):
            game.send("ui_open_dialog", dialog=dialog, parameters={"buildingId": "farm"})
            game.step(2)
            screenshot(ctx, game, dialog)
            game.send("ui_press", dialog=PREFAB + dialog, parameter="Close")
            game.step(1)
        assert not [l for l in game.state()["log"] if l["level"] == "error"]
        assert game.quit() == 0


def test_settings_switches_review_interstitial_and_link(ctx):
    with start_game(ctx) as game:
        tap_button(game, "Settings", "UIRoot/MainSceneUI/DialogNode/GameDialog")
        path = dialog_node(game, "SettingDialog")
        switch = lambda: next(n for n in nodes(game, path) if n.get("button") == "bgm")["sprite"]
        assert switch() == "buttonOpen.png"
        tap_button(game, "bgm", path)
        assert game.state()["audio"]["can_play_bgm"] is False and switch() == "btnClose.png"
        tap_button(game, "sound", path)
        assert game.state()["audio"]["can_play_sound"] is False
        tap_button(game, "bgm", path)
        assert game.state()["audio"]["can_play_bgm"] is True and switch() == "buttonOpen.png"

        requests = game.state()["review"]["requests"]
        tap_button(game, "review", path)
        game.step(5)
        assert game.state()["review"]["requests"] == requests + 1

        game.state()  # empties the log
        ready = game.state()["mobile_services"]["interstitial_ready"]
        tap_button(game, "ads", path)
        if ready:
            assert game.state()["mobile_services"]["interstitial"] is not None
        else:
            assert any(l["text"] == "not ready" for l in game.state()["log"])
        game.send("ui_press", dialog=path, parameter="link")
        log = [l["text"] for l in game.state()["log"]]
        assert any("https://example.com/tapmarch" in line for line in log), log

        game.send("ui_press", dialog=path, parameter="Close")
        game.step(1)
        assert game.quit() == 0
    with open(os.path.join(ctx.tmp, "data", "preferences.json"), encoding="utf-8") as f:
        stored = json.load(f)
    # Music back on, sound off: both reach the preferences when the dialog closes.
    assert (stored["TapBGM"]["s"], stored["TapSound"]["s"]) == ("True", "False"), stored


def test_music_switch_silences_and_resumes_the_written_output(ctx):
    out = os.path.join(ctx.tmp, "audio.raw")
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": out, "SDL_DISKAUDIODELAY": "5"}
    with start_game(ctx, env=env) as game:
        assert game.state()["audio"]["bgm"]["playing"] is True
        tap_button(game, "Settings", "UIRoot/MainSceneUI/DialogNode/GameDialog")
        path = dialog_node(game, "SettingDialog")
        # Sound effects off first, so that only the music is heard (the button clicks are sounds).
        game.send("ui_press", dialog=path, parameter="sound")
        wait_for_audio(out, seconds=0.5)
        game.send("ui_press", dialog=path, parameter="bgm")
        audio = game.state()["audio"]
        assert audio["can_play_bgm"] is False and audio["bgm"]["playing"] is True  # playing on, silently
        silent = written_after(out, seconds=0.6)
        assert silent and not any(silent), "music switched off, but the output is not silent"
        game.send("ui_press", dialog=path, parameter="bgm")
        assert game.state()["audio"]["can_play_bgm"] is True
        heard = written_after(out, seconds=0.6)
        assert any(heard), "music switched on again, but the output stays silent"
        assert game.quit() == 0


def wait_for_audio(path, seconds):
    """Lets the disk driver write for a while (it writes in real time)."""
    deadline = time.monotonic() + 10
    while not os.path.exists(path) and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(seconds)


def written_after(path, seconds):
    """The bytes the disk driver writes during the next seconds, after a short settling time
    (the mixer's buffer still holds what was mixed before)."""
    time.sleep(0.3)
    start = os.path.getsize(path)
    time.sleep(seconds)
    with open(path, "rb") as f:
        f.seek(start)
        return f.read()
