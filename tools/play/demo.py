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
from playbot import PlayBot, Stuck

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


def main():
    parser = argparse.ArgumentParser(description="the play bot plays a fresh game headless and takes screenshots")
    parser.add_argument("binary")
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=16)
    parser.add_argument("--most-shots", type=int, default=80)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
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
