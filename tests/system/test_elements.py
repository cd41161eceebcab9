"""The element kinds played headless through the automation channel with a fixed seed, on the
shipped maps: a monster killed blow by blow against the combat formulas, gathering until the
workmen run out, a production started, the clock moved on and the goods collected, a stall
bought empty, a passage that refuses while a monster stands, and an advertising spot whose
advertisement is cancelled, watched, and finished after the spot is gone."""
import math
import struct

from driver import Game
from test_startup import run_to_main_scene, past_the_opening

START_MS = 1781524800000  # 2026-06-15 12:00:00 UTC


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def player_damage(attack, attack_rate, r):
    """The player's blow, in single precision with the game's grouping, truncated."""
    rate = f32(1.0 + f32(f32(attack_rate) / 100.0))
    return math.trunc(f32(rate * f32(f32(f32(r) / 100.0) * f32(attack))))


def counter_damage(attack, defense, defense_rate):
    return max(1, math.trunc(f32(f32(1.0 - f32(f32(defense_rate) / 100.0)) * f32(attack - defense))))


class Play:
    def __init__(self, ctx):
        self.game = Game(ctx.binary, extra_args=["--seed", "20261224"])
        self.game.send("set_clock", utc_ms=START_MS)
        run_to_main_scene(self.game)
        past_the_opening(self.game)
        self.game.step(30)
        self.log = []

    def state(self):
        state = self.game.state()
        self.log += [line["text"] for line in state["log"]]
        return state

    def elements(self):
        return {e["id"]: e for e in self.state()["play"]["shown"]["elements"]}

    def element(self, element_id):
        return self.elements()[element_id]

    def properties(self):
        return self.state()["player"]["properties"]

    def wait_for_ad(self):
        """Steps until the rewarded advertisement has loaded (1.5 s after the start)."""
        assert self.game.step(200, until=("ads.rewarded.state", "loaded"))["reached"]

    def tap(self, element_id, frames=1):
        self.game.send("play_tap", element=element_id)
        self.game.step(frames)

    def texts(self):
        return [n["text"] for n in self.game.send("ui_nodes")["nodes"] if n.get("text")]

    def told(self, text):
        """The floating tip is on screen and among the map's recent tips."""
        tips = self.state()["play"]["tips"]
        return text in self.texts() and {"type": "COMMON_TIP", "text": text} in tips

    def said(self, text):
        """A speech bubble with the text is shown (or, without the bubble widget, logged)."""
        self.state()
        return text in self.texts() or "bubble: " + text in self.log

    def go(self, child_map, map_id=None):
        self.game.move(child_map, map_id)
        past_the_opening(self.game)  # a first visit's narration is read away
        assert self.state()["play"]["child_map"] == child_map

    def kill(self, monster_id):
        for _ in range(60):
            if self.element(monster_id)["dead"]:
                return
            self.tap(monster_id)
        raise AssertionError("%s still stands" % monster_id)

    def quit(self):
        self.game.quit()


def test_monster_killed_by_taps_follows_the_formulas(ctx):
    play = Play(ctx)
    try:
        play.go("2")
        wolf = play.element("m_wolf1")
        assert (wolf["hp"], wolf["max_hp"], wolf["hp_text"]) == (30, 30, "30/30")
        start = play.properties()
        blows = 0
        while not play.element("m_wolf1")["dead"]:
            before, monster = play.properties(), play.element("m_wolf1")
            play.tap("m_wolf1")
            blows += 1
            after, hit = play.properties(), play.element("m_wolf1")
            blow = hit["last_blow"]
            assert 80 <= blow["r"] <= 119 and 1 <= blow["c"] <= 99, blow
            damage = player_damage(before["CUR_ATTACK"], before["ATTACK_ADD_RATE"], blow["r"])
            if blow["c"] <= before["CRIT_RATE"]:
                damage = math.trunc(damage * 1.5)
            assert blow["damage"] == damage, (blow, before)
            left = monster["hp_exact"] - damage
            assert hit["hp"] == max(math.trunc(left), 0), (hit, monster, damage)
            assert hit["hp_text"] == "%d/30" % hit["hp"]
            assert blow["counter_drawn"] == (left >= 0), blow
            if blow["counter_drawn"] and blow["m"] > before["MISS_RATE"]:
                expected = counter_damage(wolf["attack"], before["CUR_DEFENSE"], before["DEFENSE_ADD_RATE"])
                assert after["CUR_HP"] == max(before["CUR_HP"] - expected, 0), (blow, before["CUR_HP"], after["CUR_HP"])
            else:
                assert after["CUR_HP"] == before["CUR_HP"]
            assert hit["taps"] == blows
            assert blows < 30
        after = play.properties()
        assert after["FOOD"] == start["FOOD"] + 8 and after["PRESTIGE"] == start["PRESTIGE"] + 3  # r_wolf
        play.game.step(2)
        assert play.element("m_wolf1")["enabled"] is False
        assert play.state()["map"]["variables"]["parameters"].get("1") == 1  # the wolf's DEAD event ran
    finally:
        play.quit()


def test_passage_refuses_while_a_monster_stands_and_opens_once_all_fall(ctx):
    play = Play(ctx)
    try:
        play.go("2")
        passage = play.element("mv_forest_west")
        assert passage["refuses"] is True
        play.tap("mv_forest_west", frames=3)
        assert play.state()["play"]["child_map"] == "2"
        assert play.element("mv_forest_west")["taps"] == 0
        assert play.said("野狼还在附近，走不开。")
        play.kill("m_wolf1")
        play.game.step(3)
        assert play.element("mv_forest_west")["refuses"] is True  # the second wolf still stands
        play.kill("m_wolf2")
        play.game.step(3)
        assert play.element("mv_forest_west")["refuses"] is False
        play.tap("mv_forest_west")
        play.game.settle()
        assert play.state()["play"]["child_map"] == "1"
    finally:
        play.quit()


def test_gathering_until_the_workmen_run_out(ctx):
    play = Play(ctx)
    try:
        # The wheat field is held for 0.5 s: its workman is taken at the touch, the tap comes later.
        play.tap("c_wheat")
        wheat = play.element("c_wheat")
        assert (wheat["holding"], wheat["taps"], play.properties()["CUR_WORKMAN"]) == (True, 0, 9)
        play.tap("c_wheat")  # refused while held: nothing more is taken
        assert play.properties()["CUR_WORKMAN"] == 9
        play.game.step(30)
        assert (play.element("c_wheat")["holding"], play.element("c_wheat")["taps"]) == (False, 1)
        play.game.step(1200, until=("player.properties.CUR_WORKMAN", 10))  # the workman comes back
        tree = play.element("c_tree1")
        assert (tree["tap_times"], tree["workmen_per_touch"]) == (5, 2)
        start = play.properties()
        assert start["CUR_WORKMAN"] == 10
        for tap in range(1, 6):
            play.tap("c_tree1")
            now = play.properties()
            assert now["CUR_WORKMAN"] == 10 - 2 * tap, now["CUR_WORKMAN"]
            assert now["WOOD"] == start["WOOD"] + 5 * tap
            assert abs(play.element("c_tree1")["bar_share"] - (5 - tap) / 5) < 1e-4
        assert play.element("c_tree1")["dead"] is True
        play.game.step(20)
        assert play.element("c_tree1")["enabled"] is False
        play.tap("c_tree2", frames=2)
        assert play.element("c_tree2")["taps"] == 0
        assert play.properties()["WOOD"] == start["WOOD"] + 25
        assert play.told("工人不足"), (play.texts(), play.state()["play"]["tips"])
    finally:
        play.quit()


def test_production_started_clock_moved_on_and_collected(ctx):
    play = Play(ctx)
    try:
        play.go("4", map_id="map2")
        assert play.element("f_farm")["production"] == "idle"
        food = play.properties()["FOOD"]
        play.tap("f_farm", frames=10)  # its CLICKED event sets a cool-down of 120 s
        assert play.properties()["FOOD"] == food  # sowing harvests nothing
        farm = play.element("f_farm")
        assert farm["production"] == "producing", farm
        assert farm["time_text"] in ("02分00秒", "01分59秒"), farm["time_text"]
        play.tap("f_farm", frames=2)  # refused while producing
        assert play.element("f_farm")["taps"] == 1
        clock = play.state()["device_clock_ms"]
        play.game.send("set_clock", utc_ms=clock + 125000)
        play.go("5")
        play.go("4")  # the time away counts on arrival
        farm = play.element("f_farm")
        assert (farm["production"], farm["time_text"]) == ("produced", "点击收取"), farm
        food = play.properties()["FOOD"]
        play.tap("f_farm", frames=10)  # collects: its COOL_DOWN_END_CLICKED event gives 30 food
        farm = play.element("f_farm")
        assert (farm["production"], farm["taps"], farm["time_text"]) == ("idle", 1, "")
        assert play.properties()["FOOD"] == food + 30
    finally:
        play.quit()


def test_stalls_bought_empty(ctx):
    play = Play(ctx)
    try:
        play.go("5", map_id="map2")
        start = play.properties()
        assert start["GOLD"] == 100
        silk = play.element("p_silk")
        assert (silk["get_text"], silk["spend_text"], silk["stock"]) == ("丝绸 + 1", " - 60 (0/5) ", 5)
        play.tap("p_silk")
        assert play.properties()["GOLD"] == 40 and play.state()["player"]["props"].get("silk") == 1
        play.tap("p_silk", frames=2)
        assert play.told("无法购买：金币不足，需要60，现有40"), (play.texts(), play.state()["play"]["tips"])
        assert play.element("p_silk")["sold"] == 1 and play.properties()["GOLD"] == 40
        for bought in range(1, 4):
            play.tap("p_food")
            assert play.properties()["GOLD"] == 40 - 10 * bought
            assert play.properties()["FOOD"] == start["FOOD"] + 20 * bought
        food = play.element("p_food")
        assert (food["stock"], food["enabled"]) == (0, False)
        play.game.step(3)
        assert "粮店今天的粮食卖完了" in play.texts()  # its DEAD event
        play.tap("p_food")
        assert play.properties()["GOLD"] == 10
    finally:
        play.quit()


OFFER = "Assets/UI/Prefab/AdOfferDialog.prefab"


def offer_texts(play):
    return next((d["texts"] for d in play.state()["dialogs"] if d["key"] == OFFER), None)


def test_advertisement_offered_cancelled_then_watched_at_a_spot(ctx):
    play = Play(ctx)
    try:
        play.wait_for_ad()
        gold = play.properties()["GOLD"]
        play.tap("ad_gift", frames=2)
        texts = offer_texts(play)  # asked first, naming the reward (r_gift: gold 50, food 20)
        assert texts and "金币 ×50" in texts and "粮食 ×20" in texts, texts
        assert play.state()["ads"]["overlay"] is None
        play.game.send("ui_press", dialog=OFFER, parameter="Cancel")
        play.game.step(2)
        assert offer_texts(play) is None and play.state()["ads"]["overlay"] is None
        assert play.element("ad_gift")["taps"] == 0

        play.tap("ad_gift", frames=2)
        play.game.send("ui_press", dialog=OFFER, parameter="Watch")
        play.game.step(2)
        assert play.element("ad_gift")["waiting_for_ad"] is True
        assert play.state()["ads"]["overlay"]["kind"] == "REWARD"
        play.game.send("ad_close")
        play.game.step(2)
        spot = play.element("ad_gift")
        assert (spot["last_ad_close"], spot["taps"], spot["cool_down"]) == ("CLOSE", 0, 0)
        assert play.properties()["GOLD"] == gold
        # While the next advertisement loads, the spot says so instead of doing nothing.
        play.tap("ad_gift", frames=2)
        assert play.told("广告加载中，请稍后再试"), (play.texts(), play.state()["play"]["tips"])
        assert offer_texts(play) is None
        play.game.step(120)  # the next advertisement loads
        play.tap("ad_gift", frames=2)
        play.game.send("ui_press", dialog=OFFER, parameter="Watch")
        play.game.step(2)
        play.game.send("ad_watch")
        play.game.step(5)
        spot = play.element("ad_gift")
        assert (spot["last_ad_close"], spot["taps"]) == ("FINISHED", 1)
        assert play.properties()["GOLD"] == gold + 50  # r_gift
        assert spot["cool_down"] > 590  # its CLICKED event: come back later
        bubble = play.state()["events"]["widgets"]["bubble"]
        assert bubble["shown"] and "明天" not in bubble["text"], bubble  # the text fits ten minutes
        # In its cool-down the spot looks it and a tap says how long is left.
        assert spot["cool_down_look"]["shown"] is True and spot["cool_down_look"]["text"] == "10:00", spot
        play.game.step(300)
        play.tap("ad_gift", frames=2)
        assert play.told("广告奖励冷却中，还需09分55秒"), (play.texts(), play.state()["play"]["tips"])
        assert offer_texts(play) is None
    finally:
        play.quit()


def test_advertisement_outcome_after_the_spot_is_gone_is_dropped(ctx):
    play = Play(ctx)
    try:
        play.wait_for_ad()
        play.tap("ad_gift", frames=2)
        play.game.send("ui_press", dialog=OFFER, parameter="Watch")
        play.game.step(2)
        assert play.state()["ads"]["overlay"] is not None
        play.game.send("play_move_map", map="map2", child_map="4")
        play.game.step(200)
        gold = play.properties()["GOLD"]
        play.game.send("ad_watch")
        play.game.step(5)
        play.state()
        assert any("广告点已不在" in text for text in play.log), play.log[-20:]
        assert play.properties()["GOLD"] == gold
        assert play.state()["play"]["map"] == "map2"
    finally:
        play.quit()
