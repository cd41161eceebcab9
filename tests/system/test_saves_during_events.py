"""Quit while an event waits (a talk, a choice, a delay), then start again: what the event gave
before is there once, and the event goes on from the item it waited on. Fixture events in the
packaged content, driven through the automation channel."""
import os
import time

from content_peers import installation_with_events
from driver import Game
from test_startup import past_the_opening, run_to_main_scene

FIXTURES = ("widget_tour.xml", "delay_tour.xml")


def waiting(game):
    running = game.state()["events"]["running"]
    return running and running["waiting"]


def restarted(ctx, installation, data):
    game = Game(ctx.binary, assets_dir=installation, data_dir=data)
    run_to_main_scene(game)
    past_the_opening(game)  # a new game's narration; a restart has none left
    # Pinned to now, so that stepped frames move the clock the talk's ignore time reads.
    game.send("set_clock", utc_ms=int(time.time() * 1000))
    return game


def test_quit_during_a_talk_and_a_choice_then_the_event_goes_on(ctx):
    installation, data = installation_with_events(ctx, FIXTURES), os.path.join(ctx.tmp, "data")
    with restarted(ctx, installation, data) as game:
        props = dict(game.state()["player"]["props"])
        game.send("event_run", id="widget_tour")
        assert waiting(game) == {"uniqueId": "tour_3", "kind": "TALK_TEXT"}
        assert game.quit() == 0
    given = {"axe": props.get("axe", 0) + 5, "key": props.get("key", 0) + 2}

    with restarted(ctx, installation, data) as game:
        state = game.state()
        # The props before the talk are kept, once; the talk shows again.
        assert {k: state["player"]["props"].get(k) for k in given} == given
        assert waiting(game) == {"uniqueId": "tour_3", "kind": "TALK_TEXT"}
        assert state["events"]["widgets"]["talk"]["shown"]
        game.step(40)
        game.send("event_tap")  # the talk closes
        assert waiting(game)["kind"] == "PLAY_TEXT_ASIDE", waiting(game)
        game.step(40)
        game.send("event_tap")  # the narration is revealed at once
        game.send("event_tap")  # and closes
        assert waiting(game)["kind"] == "SELECT_BRANCH", waiting(game)
        assert game.quit() == 0

    with restarted(ctx, installation, data) as game:
        assert waiting(game) == {"uniqueId": "tour_5", "kind": "SELECT_BRANCH"}
        assert game.state()["events"]["widgets"]["select"]["shown"]
        game.send("event_pick", index=0)
        state = game.state()
        assert state["global_variables"]["parameters"].get("41") == 1.0
        assert {k: state["player"]["props"].get(k) for k in given} == given
        assert waiting(game)["kind"] == "COMMIT_PROP_BRANCH"
        assert game.quit() == 0


def test_quit_during_a_delay_then_it_goes_on_with_the_time_it_had_left(ctx):
    installation, data = installation_with_events(ctx, FIXTURES), os.path.join(ctx.tmp, "data")
    with restarted(ctx, installation, data) as game:
        props = dict(game.state()["player"]["props"])
        game.send("event_run", id="delay_tour")
        game.step(20 * 60)  # 20 s of the minute
        assert waiting(game)["kind"] == "DELAY_TIME"
        assert game.quit() == 0

    axe, key = props.get("axe", 0) + 1, props.get("key", 0)
    with restarted(ctx, installation, data) as game:
        assert game.state()["player"]["props"].get("axe") == axe
        assert waiting(game) == {"uniqueId": "wait_2", "kind": "DELAY_TIME"}
        game.step(39 * 60)
        assert game.state()["player"]["props"].get("key", 0) == key
        game.step(2 * 60)
        state = game.state()
        assert state["player"]["props"].get("key") == key + 1
        assert state["player"]["props"].get("axe") == axe
        assert state["events"]["running"] is None
        assert game.quit() == 0

    with restarted(ctx, installation, data) as game:
        # Ended before the quit: nothing comes back.
        assert game.state()["events"]["running"] is None
        assert game.state()["player"]["props"].get("key") == key + 1
