"""The author tools through the automation channel: the inspector overlay (F12, its pages and
buttons, the command line), its actions as commands (variables, switches, gifts, time travel with
idle income), the setting that keeps them off, and record and replay of the play bot's start of
a game (same digest, at 20x speed, a changed recording diverging at a named frame and field)."""
import json
import os
import re
import signal
import subprocess
import time

from driver import Game, GameError, window_env
from playbot import PlayBot
from test_screens import START, record, screens, switch_tab, tap_button, texts
from test_startup import ntp_server, past_the_opening, run_to_main_scene
from test_ui_render import colours
from test_window import xvfb_display

DIGEST = re.compile(r"digest ([0-9a-f]{16}) \((recorded|replayed)\)")


def start(ctx, args=("--debug-tools",), saved=None, data="data", env=None):
    data_dir = os.path.join(ctx.tmp, data)
    if saved:
        os.makedirs(os.path.join(data_dir, "SaveData"), exist_ok=True)
        with open(os.path.join(data_dir, "SaveData", "user_data"), "w", encoding="utf-8", newline="") as f:
            f.write(saved)
    game = Game(ctx.binary, data_dir=data_dir, extra_args=["--seed", "11"] + list(args), env=env)
    run_to_main_scene(game)
    past_the_opening(game)
    game.step(40)  # the curtain opens
    return game


def refused(game, reason, cmd, **args):
    try:
        game.send(cmd, **args)
    except GameError as error:
        assert reason in str(error), error
        return
    raise AssertionError("%s %r was accepted" % (cmd, args))


def inspector(game):
    return game.state()["inspector"]


def overlay_button(game, parameter):
    nodes = game.send("ui_nodes")["nodes"]
    button = next(n for n in nodes if "/AuthorPanel/" in n["path"] and n.get("button") == parameter)
    x, y, w, h = button["rect"]
    assert game.send("ui_tap", x=x + w / 2, y=y + h / 2)["button"] == parameter
    game.step(2)


def test_the_inspector_shows_the_live_state_and_its_buttons_and_commands_act(ctx):
    # No network time (nothing listens there): the world clock is the pinned device clock.
    saved = record(gold=5, auto={"autoGold": 100}, last=START)
    with start(ctx, saved=saved, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:9"}) as game:
        game.send("set_clock", utc_ms=START * 1000)
        game.send("key", key="F12")
        game.step(20)
        state = inspector(game)
        assert state["open"] and state["enabled"] and state["page_title"] == "变量"
        assert "全局参数" in state["text"] and "地图 map1" in state["text"]

        # The element page lists the shown child map's elements as the map state has them.
        overlay_button(game, "page1")
        game.step(20)
        shown = game.state()["play"]["shown"]["elements"]
        text = inspector(game)["text"]
        for element in shown:
            assert "%s  %s" % (element["id"], element["kind"]) in text, (element["id"], text)
        game.send("screenshot", path=os.path.join(ctx.tmp, "inspector-elements.png"))
        assert colours(os.path.join(ctx.tmp, "inspector-elements.png")) > 200

        # Commands and the typed line take the same path as an event step.
        game.send("debug_set_variable", scope="global", key=5, value=42)
        game.send("debug_set_variable", key=9, switch=True)
        game.send("key", text="give GOLD 7")
        game.send("key", key="Return")
        state = game.state()
        assert state["global_variables"]["parameters"].get("5") == 42.0
        assert state["map"]["variables"]["switches"] == [9]
        assert state["player"]["properties"]["GOLD"] == 12
        assert state["inspector"]["console"] == "" and state["inspector"]["result"].startswith("完成：debug_give")
        game.send("key", text="warp 9")
        game.send("key", key="Return")
        assert inspector(game)["result"].startswith("失败：命令")
        for bad in ({"prop": "no_such_prop", "count": 1}, {"property": "NONE", "count": 1}):
            refused(game, "no ", "debug_give", **bad)
        refused(game, "forward", "debug_time_travel", seconds=-5)
        refused(game, "not a duration", "debug_time_travel", duration="2x")

        # The overlay's "+1天" moves the device clock as set_clock skew_ms does: the troops
        # recover, and a day of idle income is waiting in the warehouse (it holds at most 1000 gold).
        game.send("debug_give", property="CUR_HP", count=-40)
        game.step(2)
        hurt = game.state()["player"]["properties"]
        assert hurt["CUR_HP"] < hurt["HP"], hurt
        before = game.state()["device_clock_ms"]
        overlay_button(game, "day")
        state = game.state()
        assert state["device_clock_ms"] - before >= 86400000
        assert state["player"]["properties"]["CUR_HP"] == state["player"]["properties"]["HP"]
        overlay_button(game, "page3")
        assert "调试：时间前进 86400 秒" in inspector(game)["text"]
        game.send("debug_time_travel", duration="1h30m")
        overlay_button(game, "close")
        assert not inspector(game)["open"]
        switch_tab(game, "WareHouse")
        assert screens(game)["warehouse"]["income_time"] == 86400 + 5400, screens(game)["warehouse"]
        tap_button(game, "OK", "UIRoot/MainSceneUI/DialogNode/GameDialog/WareHouseDialog")
        assert game.state()["player"]["properties"]["GOLD"] == 12 + 1000
        # What was typed shows as typed: markup in it is not applied.
        game.send("key", key="F12")
        game.send("key", text="time <b>x</b>")
        game.step(20)
        console = [n for n in game.send("ui_nodes")["nodes"] if n["path"].endswith("/AuthorPanel/Console/Field/Text")]
        assert [n["text"] for n in console] == ["> time (b)x(/b)"], console
        game.send("key", key="Return")
        game.step(20)
        result = [n["text"] for n in game.send("ui_nodes")["nodes"] if n["path"].endswith("/AuthorPanel/Result")]
        assert result and "(b)x(/b)" in result[0], result
        assert game.quit() == 0


def test_without_the_setting_the_tools_stay_off(ctx):
    with ntp_server() as ntp, start(ctx, args=(), env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        game.send("key", key="F12")
        game.step(5)
        assert inspector(game)["open"] is False and inspector(game)["enabled"] is False
        refused(game, "off", "inspector", open=True)
    with ntp_server() as ntp, start(ctx, args=(), data="on", env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port,
                                                                     "TAPMARCH_DEBUG_TOOLS": "on"}) as game:
        game.send("key", key="TwoFingerHold")
        assert inspector(game)["open"] is True


def walk(game):
    """The play bot plays the start of a fresh game (its taps chosen from the state, not from
    fixed cells) until it has tapped 40 times, then the tools give and skip time."""
    game.send("set_clock", utc_ms=START * 1000)
    bot = PlayBot(game, START * 1000)
    bot.play(lambda state: bot.taps >= 40)
    game.send("debug_give", property="GOLD", count=30)
    game.send("debug_time_travel", duration="2h")
    game.step(10)


def replay(ctx, recording, data, speed="20"):
    run = subprocess.run([ctx.binary, "--headless", "--replay", recording, "--data-dir", os.path.join(ctx.tmp, data),
                          "--replay-speed", speed], capture_output=True, text=True, timeout=120)
    return run.returncode, run.stderr


def test_a_recorded_walk_replays_to_the_same_digest_and_a_changed_one_diverges(ctx):
    recording = os.path.join(ctx.tmp, "walk.jsonl")
    with ntp_server() as ntp, start(ctx, args=("--record", recording),
                                    env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        walk(game)
        end = game.state()
        assert game.quit() == 0
        recorded = [m.group(1) for m in map(DIGEST.search, game.stderr_lines) if m and m.group(2) == "recorded"]
    assert len(recorded) == 1, game.stderr_lines[-20:]
    with open(recording, encoding="utf-8") as f:
        lines = [json.loads(line) for line in f]
    assert lines[0]["format"] == "tapmarch-recording" and "seed" in lines[0]
    assert any(line.get("network") == "world_time" for line in lines), "the world clock's answer is recorded"
    assert any(line.get("network") == "http" for line in lines), "the frames the version check's reads ended at are recorded"
    assert lines[-1]["quit"] is True and lines[-1]["digest"] == recorded[0]
    frames = sum(1 for line in lines if "dt" in line)
    print("recorded %d frames, %d lines" % (frames, len(lines)))

    # Headless at 20x: no NTP server runs now, the recording answers for it.
    started = time.monotonic()
    code, log = replay(ctx, recording, "replay")
    print("replayed %.1f s of play at 20x in %.1f s" % (sum(line["dt"] for line in lines if "dt" in line), time.monotonic() - started))
    assert code == 0, log[-3000:]
    assert DIGEST.search(log).group(1) == recorded[0], log[-2000:]
    with open(os.path.join(ctx.tmp, "replay", "SaveData", "user_data"), encoding="utf-8") as f:
        assert "<gold>%d</gold>" % end["player"]["properties"]["GOLD"] in f.read(), "the replay saved the same player"
    assert frames > 100

    # One command changed: the replay names the frame and the field where it departs.
    changed = os.path.join(ctx.tmp, "changed.jsonl")
    with open(recording, encoding="utf-8") as f, open(changed, "w", encoding="utf-8") as out:
        for line in f:
            out.write(line.replace('\\"count\\": 30', '\\"count\\": 31'))
    code, log = replay(ctx, changed, "changed", speed="0")
    assert code == 3, log[-2000:]
    assert re.search(r"the replay diverges at frame \d+ in player\.properties\.GOLD: recorded \d+, replayed \d+", log), log[-2000:]

    # Not a recording: refused with the reason, nothing run.
    bad = os.path.join(ctx.tmp, "bad.jsonl")
    with open(bad, "w") as f:
        f.write('{"hello": 1}\n')
    code, log = replay(ctx, bad, "bad")
    assert code == 2 and "not a tapmarch recording" in log

    # A line out of place (the clock of a frame that has not come): stopped at once and named,
    # never waited on.
    stray = os.path.join(ctx.tmp, "stray.jsonl")
    with open(stray, "w") as f:
        f.write(json.dumps(lines[0]) + "\n" + json.dumps({"f": 5, "clock": 1700000000000}) + "\n")
    code, log = replay(ctx, stray, "stray")
    assert code == 3 and "the replay cannot follow line" in log, log[-2000:]


def test_the_inspector_in_a_real_window_and_a_replay_in_a_window(ctx):
    xvfb, display = xvfb_display(ctx)
    try:
        env = {"DISPLAY": display, "SDL_AUDIODRIVER": "dummy", "TAPMARCH_NTP_SERVER_URL": "127.0.0.1:9"}
        recording = os.path.join(ctx.tmp, "window.jsonl")
        game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), headless=False, env=env,
                    extra_args=["--debug-tools", "--record", recording])
        with game:
            game.send("set_clock", utc_ms=START * 1000)
            run_to_main_scene(game)
            game.step(40)
            game.send("key", key="F12")
            game.send("key", text="give GOLD 9")
            game.send("key", key="Return")
            game.step(20)
            shot = os.path.join(ctx.tmp, "inspector-window.png")
            game.send("screenshot", path=shot)
            assert colours(shot) > 200 and inspector(game)["open"]
            assert game.quit() == 0
        recorded = next(m.group(1) for m in map(DIGEST.search, game.stderr_lines) if m)
        run = subprocess.run([ctx.binary, "--replay", recording, "--replay-speed", "0", "--data-dir", os.path.join(ctx.tmp, "replay")],
                             capture_output=True, text=True, timeout=120, env=dict(os.environ, **env, **window_env()))
        assert run.returncode == 0, run.stderr[-2000:]
        assert DIGEST.search(run.stderr).group(1) == recorded
    finally:
        xvfb.send_signal(signal.SIGTERM)
        xvfb.wait(timeout=10)
