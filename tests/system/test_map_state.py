"""The map's part of the automation state: the current map and child map, the global variables."""
from driver import Game


def test_map_state_fields(ctx):
    with Game(ctx.binary) as game:
        game.step(2)
        state = game.state()
        assert state["map"]["id"] == "" and state["map"]["child_map"] == ""
        assert state["map"]["loaded"] is False
        assert state["global_variables"] == {"parameters": {}, "switches": [], "changed": False}
        assert game.quit() == 0
