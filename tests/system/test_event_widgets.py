"""The event widgets in the real binary: a common event of the game's content plus one fixture
event opening every widget, driven through the automation channel with taps on the real touch
path, a screenshot of each widget."""
import os
import shutil

from content_peers import installation_with_events
from driver import Game, GameError
from test_startup import colours, run_to_main_scene, past_the_opening

PINNED_CLOCK_MS = 1781524800000


def events(game):
    return game.state()["events"]


def shoot(ctx, game, name):
    """A screenshot that is not blank: many colours, not a flat fill."""
    game.step(2)
    path = os.path.join(ctx.tmp, name + ".png")
    game.send("screenshot", path=path)
    assert colours(path) > 50, path
    keep = os.environ.get("TAPMARCH_SCREENSHOT_DIR")
    if keep:
        shutil.copy(path, os.path.join(keep, name + ".png"))
    return path


def refused(game, cmd, **args):
    try:
        game.send(cmd, **args)
    except GameError:
        return True
    return False


def start(game):
    run_to_main_scene(game)
    past_the_opening(game)
    game.send("set_clock", utc_ms=PINNED_CLOCK_MS)
    # The map controller has started the queue with the player's map.
    assert refused(game, "events_start")


def test_every_widget_answers_with_the_players_choice(ctx):
    with Game(ctx.binary, assets_dir=installation_with_events(ctx, ["widget_tour.xml"])) as game:
        start(game)
        game.send("event_run", id="widget_tour")
        state = events(game)
        assert state["running"]["waiting"] == {"uniqueId": "tour_3", "kind": "TALK_TEXT"}
        talk = state["widgets"]["talk"]
        assert talk["shown"] and talk["name"] == "村长" and talk["text"].startswith("年轻人")
        assert game.state()["player"]["props"] == {"axe": 5, "key": 2}
        shoot(ctx, game, "talk")

        # Within the ignore time a tap does nothing; after it the talk closes.
        game.send("event_tap")
        assert events(game)["widgets"]["talk"]["shown"]
        game.step(40)
        game.send("event_tap")
        state = events(game)
        assert not state["widgets"]["talk"]["shown"]
        aside = state["widgets"]["aside"]
        assert aside["shown"] and not aside["complete"]
        game.step(30)
        partial = events(game)["widgets"]["aside"]["shown_text"]
        assert 0 < len(partial) < len(aside["text"])
        shoot(ctx, game, "aside_revealing")
        game.send("event_tap")  # completes the reveal; the event still waits
        state = events(game)
        assert state["widgets"]["aside"]["complete"] and state["running"]["waiting"]["kind"] == "PLAY_TEXT_ASIDE"
        shoot(ctx, game, "aside")
        game.send("event_tap")

        select = events(game)["widgets"]["select"]
        assert select["shown"] and select["title"] == "村长" and select["options"] == ["愿意", "让我想想", "不愿意"]
        shoot(ctx, game, "select")
        assert refused(game, "event_pick", index=3)
        game.send("event_pick", index=0)
        assert game.state()["global_variables"]["parameters"].get("41") == 1.0

        commit = events(game)["widgets"]["commit_prop"]
        assert commit["shown"] and commit["leave"]
        assert [p["id"] for p in commit["props"]] == ["axe", "key", "pickaxe"]
        shoot(ctx, game, "commit_prop")
        game.send("event_offer", prop="pickaxe")  # none held: the slot is framed, the panel stays
        assert events(game)["widgets"]["commit_prop"]["shown"]
        game.send("event_offer", prop="axe")
        state = events(game)
        assert not state["widgets"]["commit_prop"]["shown"]
        assert state["widgets"]["talk"]["text"] == "谢谢你的斧头！"
        game.step(40)
        game.send("event_tap")
        state = events(game)
        assert state["running"] is None and state["queue_length"] == 0

        game.send("event_bubble", x=40, y=600, text="小心前面的狼！")
        bubble = events(game)["widgets"]["bubble"]
        assert bubble["shown"] and bubble["x"] == -140.0  # kept inside the screen: its left side at -360
        shoot(ctx, game, "bubble")
        game.step(160)  # WIDGET_BUBBLE_DELAYTIME is 2.5 s
        assert not events(game)["widgets"]["bubble"]["shown"]


def test_leaving_and_a_shipped_common_event(ctx):
    with Game(ctx.binary, assets_dir=installation_with_events(ctx, ["widget_tour.xml"])) as game:
        start(game)
        game.send("event_run", id="widget_tour")
        for _ in range(2):
            game.step(40)
            game.send("event_tap")
        game.send("event_tap")
        game.send("event_pick", index=1)
        game.send("event_leave")
        assert events(game)["widgets"]["talk"]["text"] == "下次再来吧。"
        game.step(40)
        game.send("event_tap")
        assert refused(game, "event_leave")

        assert refused(game, "event_run", id="common_to_city", owner="nobody")
        assert refused(game, "event_run", id="no_such_event")
        # The medic's healing: words, the offer of a herb, and the words for leaving without one.
        game.send("event_run", id="common_heal")
        game.step(40)
        assert events(game)["widgets"]["talk"]["text"] == "受伤了？给我一份草药，我帮你把伤兵治好。"
        game.send("event_tap")
        game.step(5)
        assert events(game)["widgets"]["commit_prop"]["shown"] is True
        shoot(ctx, game, "commit_heal")
        game.send("event_leave")
        game.step(40)
        assert events(game)["widgets"]["talk"]["text"] == "没有草药的话，歇一歇兵力也会慢慢恢复。"
        game.send("event_tap")
        game.step(5)
        assert events(game)["running"] is None
        assert not [line for line in game.state()["log"] if line["level"] == "error"]
