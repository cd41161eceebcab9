#!/usr/bin/env python3
"""The headless demo: the play bot plays a fresh game through the automation channel, from the
opening to the ending narration, and a screenshot is written at each new goal and at each child
map seen for the first time. It prints the goals as the story reaches them.

usage: demo.py BINARY OUTDIR [--seed N] [--most-shots N]
"""
import argparse
import os
import sys
import time

from driver import Game
from playbot import PlayBot, Stuck, centre

START_MS = 1781524800000  # 2026-06-15 12:00:00 UTC: every run plays the same day
ENDING = "——完——"        # the last line of the ending narration


def to_main_scene(game, min_seconds=30):
    """Frames until the main scene; the start waits on work off the main thread."""
    began = time.monotonic()
    while not game.step(1, until=("scene", "MainScene"))["reached"]:
        if time.monotonic() - began > min_seconds:
            raise SystemExit("demo: the game did not reach its main screen")
    game.step(2)  # the main screen starts at its first update


class Recorder:
    """Called by the bot after each action: a screenshot where something is new."""

    def __init__(self, game, bot, out, most):
        self.game, self.bot, self.out, self.most = game, bot, out, most
        self.goal, self.places, self.shots = None, set(), []

    def __call__(self, state):
        goal, place = self.bot.goal(state), self.bot.where()
        new_goal, new_place = goal != self.goal, place not in self.places
        if new_goal and goal:
            print("demo: 目标 %s" % goal, flush=True)
        self.goal = goal
        self.places.add(place)
        if (new_goal or new_place) and len(self.shots) < self.most:
            path = os.path.join(self.out, "%02d_%s_%s.png" % (len(self.shots) + 1, place[0] or "main", place[1] or ""))
            self.game.send("screenshot", path=path)
            self.shots.append(path)
        return any(ENDING in text for _, text in self.bot.asides)


class Tour:
    """Screenshots of every screen, widget and child map, named after what they show."""

    MAIN = "UIRoot/MainSceneUI/DialogNode/GameDialog"

    def __init__(self, game, out):
        self.game, self.out, self.shots = game, out, []

    def shot(self, name, frames=2):
        self.game.step(frames)
        path = os.path.join(self.out, "%03d_%s.png" % (len(self.shots) + 1, name))
        self.game.send("screenshot", path=path)
        self.shots.append(path)

    def state(self):
        return self.game.state()

    def tap_button(self, parameter, under):
        button = next(n for n in self.game.send("ui_nodes", under=under)["nodes"] if n.get("button") == parameter)
        x, y = centre(button["rect"])
        self.game.send("ui_tap", x=x, y=y)
        self.game.step(40)

    def read_narration(self, name):
        """Photographs a shown narration once, then taps its pages away."""
        for page in range(100):
            aside = self.state()["events"]["widgets"]["aside"]
            if not aside["shown"]:
                return
            if aside["complete"]:
                if page == 0 or name:
                    self.shot(name, frames=0)
                    name = None
                self.game.send("event_tap")
            self.game.step(10)

    def talk_through(self, name):
        """Photographs the talk, the choice and the offering an event shows, answering each."""
        seen = set()
        for _ in range(60):
            widgets = self.state()["events"]["widgets"]
            shown = [k for k in ("talk", "select", "commit_prop", "aside") if widgets[k]["shown"]]
            if not shown:
                if not self.state()["events"]["running"]:
                    return
                self.game.step(10)
                continue
            kind = shown[0]
            if kind not in seen:
                seen.add(kind)
                self.shot("%s_%s" % (name, kind), frames=40)
            self.game.step(40)
            if kind == "select":
                self.game.send("event_pick", index=0)
            elif kind == "commit_prop":
                offered = widgets["commit_prop"]["props"]
                if offered:
                    self.game.send("event_offer", prop=offered[0]["id"])
                else:
                    self.game.send("event_leave")
            else:
                self.game.send("event_tap")
            self.game.step(5)

    def widgets(self):
        self.game.send("play_tap", element="n_elder")
        self.talk_through("elder")
        self.game.send("event_bubble", x=360, y=600, text="这口井的水很甜，喝一口吧。")
        self.shot("bubble", frames=5)
        self.game.step(400)
        self.game.send("debug_give", prop="herb", count=2)
        self.game.send("event_run", id="common_heal")
        self.talk_through("heal")

    def advertising(self):
        self.game.step(200, until=("ads.rewarded.state", "loaded"))
        self.game.send("play_tap", element="ad_gift")
        self.shot("ad_offer")
        self.game.send("ui_press", dialog="Assets/UI/Prefab/AdOfferDialog.prefab", parameter="Watch")
        self.shot("ad_overlay", frames=60)
        self.game.send("ad_watch")
        self.shot("ad_rewarded", frames=5)
        self.game.step(300)
        self.shot("cool_down")
        self.game.send("play_tap", element="ad_gift")
        self.shot("cool_down_tapped", frames=5)

    def screens(self):
        tabs = self.MAIN + "/TabBar"
        for tab in ("Bag", "WareHouse", "Battle", "Hero", "Shop"):
            self.tap_button(tab, tabs)
            self.shot("tab_%s" % tab.lower())
            if any(n["path"].endswith("/PopDialog") for n in self.game.send("ui_nodes")["nodes"]):
                self.game.send("ui_press", dialog="PopDialog", parameter="ok")
            self.game.step(5)
        self.tap_button("Battle", tabs)
        for button, dialog in (("Map", "MapDialog"), ("Settings", "SettingDialog")):
            self.tap_button(button, self.MAIN + "/BattleDialog")
            self.shot(dialog)
            if button == "Settings":
                self.game.send("ui_press", dialog=self.state()["dialogs"][-1]["key"], parameter="delData")
                self.shot("delete_confirm")
                self.game.send("ui_press", dialog="PopDialog", parameter="cancel")
                self.game.send("review_start")
                self.shot("review", frames=60)
                self.game.send("review_dismiss")
                self.game.step(5)
            self.close_dialog()
        for dialog, parameters in (("ShopDialog", {}), ("BuildingUpGradeDialog", {"buildingId": "farm"})):
            self.game.send("ui_open_dialog", dialog=dialog + ".prefab", parameters=parameters)
            self.shot(dialog)
            if dialog == "ShopDialog":
                product = self.state()["screens"]["shop"]["products"][0]
                self.game.send("ui_press", dialog=product["path"], parameter="buy")
                self.shot("shop_bought", frames=5)
            self.close_dialog()

    def close_dialog(self):
        self.game.send("ui_press", dialog=self.state()["dialogs"][-1]["key"], parameter="Close")
        self.game.step(5)

    def tips(self):
        for rate in ("AUTO_FOOD", "AUTO_STONE", "AUTO_GOLD"):
            self.game.send("debug_give", property=rate, count=30)
        self.game.send("set_clock", utc_ms=START_MS + 2 * 3600 * 1000)
        self.tap_button("WareHouse", self.MAIN + "/TabBar")
        self.shot("warehouse_income")
        self.tap_button("OK", self.MAIN + "/WareHouseDialog")
        self.shot("warehouse_collected_tips", frames=0)
        self.tap_button("Battle", self.MAIN + "/TabBar")

    def inspector(self):
        for page in range(5):
            self.game.send("inspector", open=True, page=page)
            self.shot("inspector_%d" % page, frames=20)
        self.game.send("inspector", open=False)
        self.game.step(5)

    def child_maps(self):
        for number in range(1, 100):
            map_id = "map%d" % number
            if not self.game.send("load_resource", path="Assets/Game/MapData/%s.xml" % map_id)["found"]:
                return
            children = None
            while children is None or children:
                if children is None:
                    self.game.move("1", map_id)
                else:
                    self.game.move(children.pop(0))
                self.read_narration("%s_%s_narration" % (map_id, self.state()["play"]["child_map"]))
                play = self.state()["play"]
                if children is None:
                    children = [c["id"] for c in play["child_maps"] if c["id"] != play["child_map"]]
                self.shot("%s_%s" % (map_id, play["child_map"]))

    def run(self):
        self.shot("main")
        self.widgets()
        self.advertising()
        self.screens()
        self.tips()
        self.inspector()
        self.child_maps()


def main():
    parser = argparse.ArgumentParser(description="the play bot plays a fresh game headless and takes screenshots")
    parser.add_argument("binary")
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=16)
    parser.add_argument("--most-shots", type=int, default=80)
    parser.add_argument("--tour", action="store_true", help="photograph every screen, widget and child map instead")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.tour:
        with Game(args.binary, extra_args=["--seed", str(args.seed), "--debug-tools"]) as game:
            game.send("set_clock", utc_ms=START_MS)
            game.step(30)
            tour = Tour(game, args.out)
            tour.shot("loading", frames=0)
            to_main_scene(game)
            tour.read_narration("opening")
            tour.run()
            print("demo: %d screenshots of the tour in %s" % (len(tour.shots), args.out))
        return 0
    print("demo: the play bot plays a fresh game with a player's taps; screenshots in %s" % args.out, flush=True)
    with Game(args.binary, extra_args=["--seed", str(args.seed)]) as game:
        game.send("set_clock", utc_ms=START_MS)
        to_main_scene(game)
        bot = PlayBot(game, START_MS)
        recorder = Recorder(game, bot, args.out, args.most_shots)
        try:
            bot.play(recorder)
            outcome = "reached the ending"
        except Stuck as stuck:
            outcome = "stopped: %s" % stuck
        recorder.shots.append(os.path.join(args.out, "%02d_last.png" % (len(recorder.shots) + 1)))
        game.send("screenshot", path=recorder.shots[-1])
        figures = bot.figures()
        print("demo: %s after %d taps, about %.0f minutes of a player's time; %d screenshots" % (
            outcome, figures["taps"], figures["estimate_min"], len(recorder.shots)))
        return 0 if outcome == "reached the ending" else 1


if __name__ == "__main__":
    sys.exit(main())
