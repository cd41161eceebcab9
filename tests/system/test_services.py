"""The platform services in the real binary: advertisements on the local network watched to the
end, closed early and failing on purpose; the store review overlay; links; analytics lines."""
import json
import os
import subprocess

from driver import Game
from test_startup import ntp_server, run_to_main_scene


def start(ctx, ntp, **settings):
    env = {"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}
    env.update({"TAPMARCH_" + key: value for key, value in settings.items()})
    game = Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), env=env)
    run_to_main_scene(game)
    game.step(120)  # the advertisements load over a moment of game time
    return game


def texts(log):
    return [line["text"] for line in log]


def colours(path):
    out = subprocess.run(["convert", path, "-format", "%k", "info:"], capture_output=True, text=True, check=True)
    return int(out.stdout.strip())


def test_a_rewarded_ad_pays_only_when_watched_to_the_end(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        ads = game.state()["ads"]
        assert ads["rewarded"]["state"] == "loaded" and ads["interstitial"]["state"] == "loaded", ads
        assert ads["rewarded"]["test_device"] == "7A3F0C9E2B5D4E6F8A1B2C3D4E5F6071"

        game.send("ad_show", kind="reward")
        game.step(1)
        overlay = game.state()["ads"]["overlay"]
        assert overlay == {"kind": "REWARD", "unit": "local-rewarded-1", "countdown": 10, "can_close": True,
                           "earned": False}, overlay
        shot = os.path.join(ctx.tmp, "ad.png")
        game.send("screenshot", path=shot)
        assert colours(shot) > 200, "the advertisement is drawn"
        labels = [n.get("text") for n in game.send("ui_nodes")["nodes"]]
        assert "奖励广告" in labels and "10 秒" in labels, labels
        watched = game.send("ad_watch")
        assert watched["closed"] and 9 * 60 <= watched["frames"] <= 10 * 60 + 2, watched
        state = game.state()
        assert state["ads"]["overlay"] is None
        assert state["ads"]["outcomes"] == [{"type": "REWARD", "close": "FINISHED"}]
        seen = texts(state["log"])
        earned, closed = seen.index("HandleUserEarnedReward"), seen.index("HandleRewardedAdClosed")
        assert earned < closed < seen.index("CreateAndLoadRewardedAd"), seen

        game.step(120)
        game.send("ad_show", kind="reward")
        game.step(120)
        assert game.send("ad_close")["closed"]
        state = game.state()
        assert state["ads"]["outcomes"][1:] == [{"type": "REWARD", "close": "CLOSE"}], state["ads"]["outcomes"]
        assert "HandleUserEarnedReward" not in texts(state["log"])


def test_an_interstitial_can_be_closed_only_at_its_end(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        game.send("ad_show", kind="interstitial")
        game.step(1)
        assert game.state()["ads"]["overlay"]["can_close"] is False
        assert game.send("ad_close")["closed"] is False
        assert game.send("ad_watch")["closed"] is True
        assert game.state()["ads"]["outcomes"] == [{"type": "INTERSTITIAL", "close": "CLOSE"}]


def test_failures_happen_on_purpose(ctx):
    with ntp_server() as ntp:
        with start(ctx, ntp, AD_LOAD_FAILURE="always") as game:
            ads = game.state()["ads"]
            assert ads["rewarded"] is None and ads["retry"]["scheduled"], ads
            game.send("ad_show", kind="reward")
            state = game.state()
            assert state["ads"]["outcomes"] == [{"type": "REWARD", "close": "LOAD_FAILED"}]
            assert "播放奖励广告失败：广告未加载" in texts(l for l in state["log"] if l["level"] == "warning")
        with start(ctx, ntp, AD_SHOW_FAILURE="every 2") as game:
            game.send("ad_show", kind="reward")  # the first show succeeds ...
            assert game.send("ad_close")["closed"]
            game.step(120)
            game.send("ad_show", kind="reward")  # ... the second fails
            game.step(2)
            state = game.state()
            assert state["ads"]["outcomes"] == [{"type": "REWARD", "close": "CLOSE"},
                                                {"type": "REWARD", "close": "LOAD_FAILED"}], state["ads"]
            assert "HandleRewardedAdFailedToShow" in texts(state["log"])
            assert state["ads"]["overlay"] is None


def test_the_review_overlay_and_its_failures(ctx):
    with ntp_server() as ntp:
        with start(ctx, ntp) as game:
            game.send("review_start")
            game.step(40)
            review = game.state()["review"]
            assert review["overlay"] == {"stars": 0, "can_submit": False}, review
            shot = os.path.join(ctx.tmp, "review.png")
            game.send("screenshot", path=shot)
            assert colours(shot) > 200
            assert game.send("review_rate", stars=5)["submitted"]
            game.step(2)
            state = game.state()
            assert state["review"]["overlay"] is None and state["review"]["flow_finished"]
            assert "评价完成" in texts(state["log"])
        with start(ctx, ntp, REVIEW_REQUEST_FAILURE="always") as game:
            game.send("review_start")
            game.step(40)
            state = game.state()
            assert state["review"]["overlay"] is None
            assert "请求评价失败:SERVICE_UNAVAILABLE" in texts(state["log"])
        with start(ctx, ntp, REVIEW_LAUNCH_FAILURE="always") as game:
            game.send("review_start")
            game.step(80)
            state = game.state()
            assert state["review"]["overlay"] is None
            assert "提交评价失败:INTERNAL_ERROR" in texts(state["log"])


def test_links_are_logged_headless_and_analytics_lines_are_written(ctx):
    with ntp_server() as ntp, start(ctx, ntp) as game:
        assert game.send("open_url", url="https://example.com/tapmarch")["opened"]
        assert "link (no browser in this run, not opened): https://example.com/tapmarch" in texts(game.state()["log"])
        assert game.send("open_url", url="file:///etc/passwd")["opened"] is False
        data = game.data_dir
    with open(os.path.join(data, "analytics.jsonl"), encoding="utf-8") as f:
        lines = [json.loads(line) for line in f]
    assert lines[0]["event"] == "account" and lines[0]["params"] == {"type": "anonymous"}
    assert lines[0]["channel"] == "desktop" and len(lines[0]["account"]) == 32
    with open(os.path.join(data, "tapmarch.log"), encoding="utf-8") as f:
        assert "5E0B7C2A9D4F4A1B8C6E3F2D1A0B9C8D" not in f.read(), "the analytics key never reaches the log"
