"""The play bot plays a fresh game from the first frame with only a player's taps, answers and
waits (tools/play/playbot.py), and prints what it took: frames, taps, game time spent waiting,
an estimate of a human's play time and the numbers it had at each region's boss.

When the content has its ending (the texts table holds the goal rows "GOAL_<n>" and the final region
map5 exists) the bot must reach the ending narration under the last goal, its estimate must be at
least 45 minutes with at most a third of it waiting, and the final boss must be out of reach of the
starting numbers. Before that it plays as far as the content goes and the test shows where it
stopped."""
import csv
import json
import os

from driver import Game
from playbot import PlayBot, Stuck
from test_startup import run_to_main_scene

START_MS = 1781524800000  # 2026-06-15 12:00:00 UTC


def goal_rows(ctx):
    """goal number -> text of the texts table's GOAL_<n> rows."""
    path = os.path.join(ctx.source_dir, "assets", "Assets", "Game", "Csv", "texts.csv")
    with open(path, encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    header = rows[0]
    tid, zh = header.index("TID") if "TID" in header else None, header.index("ZH") if "ZH" in header else 0
    goals = {}
    for row in rows[2:]:
        if tid is not None and len(row) > tid and row[tid].startswith("GOAL_") and row[tid][5:].isdigit():
            goals[int(row[tid][5:])] = row[zh]
    return goals


GOAL_MINUTES = 45  # the campaign's length goal for the estimate


def content_ends(ctx):
    maps = os.path.join(ctx.source_dir, "assets", "Assets", "Game", "MapData")
    return bool(goal_rows(ctx)) and os.path.exists(os.path.join(maps, "map5.xml"))


def reached_ending(bot, goals):
    """The last goal shows, and a narration was read since the goal before it: the ending's."""
    if not goals:
        return False
    last = sorted(goals)[-2:]
    texts = [goals[n] for n in last]
    return bot.goal(bot.state) == texts[-1] and any(goal in texts for goal, _ in bot.asides)


def print_figures(bot, outcome):
    f = bot.figures()
    print("play bot: %s" % outcome)
    print("play bot: %d frames, %d taps, %d s of game time waiting, %d characters read" % (
        f["frames"], f["taps"], f["wait_s"], f["read_chars"]))
    print("play bot: a human's play time about %.1f min (0.5 s a tap, 6 characters a second, plus the waits), "
          "%.0f%% of it waiting" % (f["estimate_min"], 100 * f["wait_share"]))
    for boss in f["bosses"]:
        troops, attack, defence = boss["start"]
        print("play bot: boss of %s: %s (%d hit points, child map %s) beaten with troops %d, attack %d, defence %d; "
              "the starting numbers (troops %d, attack %d, defence %d) would lose at least %d troops, so they %s" % (
                  boss["map"], boss["name"], boss["max_hp"], boss["child_map"], boss["troops"], boss["attack"],
                  boss["defence"], troops, attack, defence, boss["start_cost"],
                  "win" if boss["start_cost"] < troops else "lose"))
    return f


def test_a_fresh_game_plays_through(ctx):
    final = content_ends(ctx)
    goals = goal_rows(ctx)
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), extra_args=["--seed", "16"])
    with game:
        game.send("set_clock", utc_ms=START_MS)
        run_to_main_scene(game)
        bot = PlayBot(game, START_MS)
        try:
            bot.play(lambda state: reached_ending(bot, goals))
            outcome = "reached the ending narration"
        except Stuck as stuck:
            if final:
                raise
            outcome = "the content has no ending yet; the bot stopped here:\n%s" % stuck
        f = print_figures(bot, outcome)
        player = bot.state["player"]
        if not final:
            # As far as the content goes: every child map of the start map entered, and something won.
            start_map = player["explored"].get("map1", [])
            assert len(start_map) >= 3, player["explored"]
            assert f["taps"] > 30 and bot.bosses, f
            return
        print("play bot: the estimate is %s the %d-minute goal" % (
            "within" if f["estimate_min"] >= GOAL_MINUTES else "%.1f minutes short of" % (GOAL_MINUTES - f["estimate_min"]),
            GOAL_MINUTES))
        assert f["estimate_min"] >= GOAL_MINUTES, json.dumps(f, ensure_ascii=False)
        assert f["wait_share"] <= 1 / 3.0, json.dumps(f, ensure_ascii=False)
        final_boss = bot.bosses.get("map5")
        assert final_boss, "no boss of the final region was beaten: %s" % f["bosses"]
        assert final_boss["start_cost"] >= final_boss["start"][0], \
            "the final boss yields to the starting numbers: %s" % final_boss
