"""Kills the real game with SIGKILL at seeded random moments while the play bot plays it (taps on
resource spots, fights, producers, stalls, talks, choices, delays, travel between child maps,
focus losses), restarts it on the same data directory each time, and checks that what the
restart reads is one whole save point.

What a start reads can be compared with what the game showed: after every command the test reads
the state and keeps its lasting part, the part only a save point carries over a restart:
  - the player's resources (gold, food, wood, stone, iron, diamonds) and props,
  - the global variables (switches and parameters, where the story keeps its kill counters),
  - each element of the shown child map: gone (`dead`, or switched off as a used-up spot or a
    killed monster is after a restart), `taps`, `tap_times` and `sold`.
Hit points, workmen, timers and production (they move with the clock) are left out.

Invariants, after every restart:
  - The lasting part read is one the game showed since the previous start (a save point is taken
    between two commands' states, and the test reads the state after every command). So a spot
    shows used up iff its reward is in the resources, a monster shows dead iff its counter and
    reward counted, a stall sold iff paid, and nothing is granted twice nor lost.
  - It is not older than the last save the game confirmed: a kill right after a focus loss
    (whose save is done before the command answers) reads exactly the state shown then.
"""
import os
import random
import signal
import time

from driver import Game
from playbot import PlayBot, Stuck
from test_startup import ntp_server

START_MS = 1781524800000  # 2026-06-15 12:00:00 UTC
KILLS = 300
SEED = 20261225
PLAYER = ("GOLD", "FOOD", "WOOD", "STONE", "IRON", "DIAMOND")
ELEMENT = ("taps", "tap_times", "sold")


class Killed(Exception):
    pass


def lasting(state):
    """The part of a state that a save point carries over a restart."""
    player = state.get("player") or {}
    props = player.get("properties") or {}
    glob = state.get("global_variables") or {}
    play = state.get("play") or {}
    shown = play.get("shown") or {}
    # A spot used up or a monster killed shows dead while the map is shown, switched off after a
    # restart: either is gone.
    elements = {(play.get("map"), shown.get("id"), e["id"], e["kind"]):
                (bool(e.get("dead") or not e.get("enabled")),) + tuple(e.get(k) for k in ELEMENT)
                for e in shown.get("elements") or []}
    whole = (tuple(props.get(k) for k in PLAYER), tuple(sorted((player.get("props") or {}).items())),
             tuple(glob.get("switches") or []), tuple(sorted((glob.get("parameters") or {}).items())))
    return whole, elements


def matches(read, shown):
    """The same player and globals, and the same element states where both show the element."""
    if read[0] != shown[0]:
        return False
    return all(shown[1][k] == v for k, v in read[1].items() if k in shown[1])


class WatchedGame(Game):
    """A game whose every command is followed by a state read, kept in `seen`; SIGKILLed after
    the command numbered `kill_after`."""

    def __init__(self, *args, kill_after=None, **kwargs):
        super().__init__(*args, **kwargs)
        self.seen = []
        self.kill_after = kill_after
        self.commands = 0

    def send(self, cmd, **args):
        answer = super().send(cmd, **args)
        if cmd == "state":
            self.seen.append(lasting(answer["state"]))
            return answer
        self.commands += 1
        self.seen.append(lasting(super().send("state")["state"]))
        if self.kill_after is not None and self.commands >= self.kill_after:
            self.kill()
        return answer

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait(timeout=10)
        raise Killed()


def started(ctx, ntp, data, clock_ms, kill_after):
    game = WatchedGame(ctx.binary, data_dir=data, kill_after=None, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port})
    # Loading waits on work off the main thread (the world clock's query runs in real time): frames
    # until the main scene, for at least 30 s of wall time on a loaded machine.
    began, frames = time.monotonic(), 0
    while not Game.send(game, "step", frames=1, dt=1.0 / 60, until={"field": "scene", "equals": "MainScene"})["reached"]:
        frames += 1
        if frames >= 2000 and time.monotonic() - began >= 30:
            raise AssertionError("the restart did not reach the main scene:\n" + "\n".join(game.stderr_lines[-20:]))
    Game.send(game, "step", frames=2, dt=1.0 / 60)  # the main screen starts at its first update
    game.send("set_clock", utc_ms=clock_ms)
    game.seen = game.seen[-1:]  # what the start read, before any play
    game.kill_after = game.commands + kill_after
    return game


def test_kills_in_real_play_leave_one_whole_save_point(ctx):
    if os.environ.get("TAPMARCH_SANITIZED"):
        # The save path's logic is the same in both builds; 300 sanitized restarts would take minutes.
        print("SKIP: the kills run in the plain build")
        return
    data = os.path.join(ctx.tmp, "data")
    rng = random.Random(SEED)
    began = time.monotonic()
    with ntp_server() as ntp:
        kill_and_restart(ctx, ntp, data, rng, began)


def kill_and_restart(ctx, ntp, data, rng, began):
    game = started(ctx, ntp, data, START_MS, rng.randint(1, 60))
    bot = PlayBot(game, START_MS)
    kills = focus_kills = 0
    places, gone = set(), set()  # child maps shown; kinds of element seen used up or killed
    while kills < KILLS:
        confirmed = None
        try:
            if rng.random() < 0.3:
                # A focus loss saves before it answers; then the kill.
                for _ in range(rng.randint(0, 10)):
                    bot.next_action(talk=True) or bot.step(rng.uniform(0.1, 3.0))
                game.kill_after = None
                game.send("focus", focused=False)
                confirmed = game.seen[-1]
                game.kill()
            bot.play(lambda s: False, max_idle=10 ** 6, max_busy=10 ** 6)
        except Killed:
            pass
        except Stuck:
            game.kill_after = game.commands + 1
            try:
                bot.come_back_later(600)
            except Killed:
                pass
        if game.proc.poll() is None:
            game.kill()
        kills += 1
        focus_kills += confirmed is not None
        seen = game.seen
        for shown in seen:
            places.update(key[:2] for key in shown[1])
            gone.update(key[3] for key, value in shown[1].items() if value[0])
        game = started(ctx, ntp, data, bot.clock_ms, rng.randint(1, 60))
        read = game.seen[0]
        if confirmed is not None:
            assert matches(read, confirmed) and matches(confirmed, read), (kills, read, confirmed)
        assert any(matches(read, shown) for shown in seen), (
            "kill %d: the start read a state the game never showed:\n%r\nfirst and last shown:\n%r\n%r" % (kills, read, seen[0], seen[-1]))
        bot.game = game
        bot.refresh()
    game.kill_after = None
    assert game.quit() == 0
    print("play reached: %s, gold %s, props %s, %d taps; child maps shown %s; gone: %s" % (
        bot.where(), bot.prop("GOLD"), bot.props(), bot.taps, sorted(places), sorted(gone)))
    assert {"COLLECTION", "MONSTER"} <= gone, "the play should use up spots and kill monsters"
    print("%d kills (%d right after a focus loss's save) in %.1f s" % (kills, focus_kills, time.monotonic() - began))
