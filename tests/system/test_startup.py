"""The whole start-up of the real binary: loading screen, version check, enter-game sequence, main
scene; headless and in a real window under Xvfb; and a failed start that the player can retry."""
import os
import shutil
import subprocess
import time

from content_peers import bare_installation
from driver import Game
from peers import FakeNtpServer, ntp_reply
from test_window import xvfb_display

STATUS_LINES = ["初始化配置", "资源加载中", "加载配置", "正在进入地图"]


def colours(path):
    out = subprocess.run(["convert", path, "-format", "%k", "info:"], capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def run_to_main_scene(game, max_frames=2000, min_seconds=30):
    """Steps one frame at a time; returns the (status, percent) seen after each frame and the log.
    The world clock's query runs on a thread of its own in real time, so on a loaded machine the
    frames go on for at least min_seconds of wall time before the start counts as stuck."""
    seen, log = [], []
    started, frames = time.monotonic(), 0
    while frames < max_frames or time.monotonic() - started < min_seconds:
        frames += 1
        game.step(1)
        state = game.state()
        log += state["log"]
        if state["scene"] == "MainScene":
            game.step(2)  # the main screen starts at its first update
            log += game.state()["log"]
            return seen, log
        loading = state["loading"]
        if loading and loading["step"] == "failed":
            raise AssertionError("start-up failed: %s" % loading["error"])
        if loading:
            seen.append((loading["status"], loading["percent"]))
    raise AssertionError("no main scene after %d frames" % frames)


def past_the_opening(game, max_frames=3000):
    """A new game opens with the village's narration; taps each page away once it is fully shown,
    as a player does, and returns the pages read."""
    pages = game.read_narration(max_frames)
    if pages is None:
        raise AssertionError("the opening narration does not end")
    return pages


def check_sequence(seen):
    statuses = [s for i, (s, _) in enumerate(seen) if i == 0 or seen[i - 1][0] != s]
    assert [s for s in statuses if s in STATUS_LINES] == STATUS_LINES, statuses
    loading = [int(p.rstrip("%")) for s, p in seen if s == "资源加载中"]
    # Each frame preloads what fits in its time budget: the bar only moves forward, to 95.
    assert loading and loading[-1] == 95, loading
    assert loading == sorted(loading), loading
    after = [p for s, p in seen if s in ("加载配置", "正在进入地图")]
    assert after[0] == "98%" and after[-1] == "100%", after


def ntp_server():
    return FakeNtpServer(lambda request: ntp_reply(time.time()))


def test_headless_start_reaches_the_main_screen(ctx):
    with ntp_server() as ntp, Game(ctx.binary, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        game.step(1)
        bar = game.send("ui_nodes", under="LoadingScene/ProgressBar/Fill")["nodes"][0]
        assert bar["rect"][2] == 0, "the bar starts empty"
        seen, log = run_to_main_scene(game)
        check_sequence(seen)
        assert [l for l in log if l["level"] != "log"] == [], [l for l in log if l["level"] != "log"]
        assert any(l["text"] == "开始进入游戏" for l in log)
        state = game.state()
        assert [d["key"] for d in state["dialogs"]] == ["Assets/UI/Prefab/GameDialog.prefab"]
        texts = state["dialogs"][0]["texts"]
        # The new player's 100 gold, the map button, and the start map shown on the battle panel.
        assert "100" in texts and "地图" in texts and "青石村" in texts, texts
        shot = os.path.join(ctx.tmp, "main.png")
        game.send("screenshot", path=shot)
        assert colours(shot) > 200, "text and images drawn, not a blank screen"


def test_window_start_under_xvfb(ctx):
    xvfb, display = xvfb_display(ctx)
    try:
        with ntp_server() as ntp, Game(ctx.binary, headless=False,
                                       env={"DISPLAY": display, "SDL_AUDIODRIVER": "dummy",
                                            "TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
            seen, _ = run_to_main_scene(game)
            check_sequence(seen)
            shot = os.path.join(ctx.tmp, "window.png")
            game.send("screenshot", path=shot)
            assert colours(shot) > 200
            assert game.quit() == 0
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


def test_failed_start_shows_why_and_retries(ctx):
    # An installation whose bundles are missing: the loading screen itself is there.
    package = os.path.join(ctx.tmp, "package")
    bare_installation(ctx, package)
    with ntp_server() as ntp, Game(ctx.binary, assets_dir=package,
                                   env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        game.step(5)
        state = game.state()
        assert state["loading"]["step"] == "failed", state["loading"]
        assert state["loading"]["error"], "the reason is shown"
        assert any(l["level"] == "error" for l in state["log"])
        nodes = game.send("ui_nodes")["nodes"]
        shown = [n.get("text", "") for n in nodes]
        assert "重试" in shown and any("请检查" in t for t in shown), shown

        shutil.copytree(os.path.join(ctx.build_dir, "AssetBundles"), os.path.join(package, "AssetBundles"))
        game.send("ui_press", dialog="LoadingScene", parameter="retry")
        run_to_main_scene(game)
        assert game.state()["scene"] == "MainScene"


def test_the_main_screen_at_rest_draws_no_frames(ctx):
    with ntp_server() as ntp, Game(ctx.binary, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        run_to_main_scene(game)
        game.step(120)  # the opening moves settle
        before = game.state()["frames"]
        game.step(300)
        rest = game.state()["frames"]
        assert rest["drawn"] == before["drawn"], (before, rest)
        assert rest["skipped"] == before["skipped"] + 300, (before, rest)
        # A tap changes the picture (here it ends the opening story's aside): that frame is drawn.
        button = next(n for n in game.send("ui_nodes")["nodes"] if n.get("button") == "Settings")
        x, y, w, h = button["rect"]
        game.send("pointer", x=x + w / 2, y=y + h / 2)
        game.step(1)
        assert game.state()["frames"]["drawn"] == rest["drawn"] + 1
