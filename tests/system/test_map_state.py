"""The map's part of the automation state: the current map and child map, the global variables,
and the global variables the real binary reads from a save at start-up."""
import os

from driver import Game
from test_startup import ntp_server, run_to_main_scene

# A global variable file as another writer of the stored form leaves it: byte-order mark, keyed
# dictionaries, an inner element with its own namespace declaration.
SAVED_GLOBALS = """\ufeff<?xml version="1.0" encoding="utf-8"?>
<VariableData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <parameters>
    <item>
      <key>
        <int xmlns:xsd="http://www.w3.org/2001/XMLSchema">3</int>
      </key>
      <value>
        <float>1.5</float>
      </value>
    </item>
    <item>
      <key>
        <int>-8</int>
      </key>
      <value>
        <float>2.5E+02</float>
      </value>
    </item>
  </parameters>
  <switchs>
    <item>
      <key>
        <int>2</int>
      </key>
      <value>
        <boolean>true</boolean>
      </value>
    </item>
  </switchs>
  <isChanged>false</isChanged>
</VariableData>
"""


def start_with_globals(ctx, text):
    """A data directory holding text as the global variable file: (directory, path of the file)."""
    data_dir = os.path.join(ctx.tmp, "data")
    path = os.path.join(data_dir, "SaveData", "global_variable_data")
    os.makedirs(os.path.dirname(path))
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write(text)
    return data_dir, path


def test_map_state_fields(ctx):
    with Game(ctx.binary) as game:
        game.step(2)
        state = game.state()
        assert state["map"]["id"] == "" and state["map"]["child_map"] == ""
        assert state["map"]["loaded"] is False
        assert state["global_variables"] == {"parameters": {}, "switches": [], "changed": False}
        assert game.quit() == 0


def test_saved_global_variables_are_read_at_start(ctx):
    data_dir, path = start_with_globals(ctx, SAVED_GLOBALS)
    with ntp_server() as ntp:
        with Game(ctx.binary, data_dir=data_dir, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
            _, log = run_to_main_scene(game)
            state = game.state()
            assert state["global_variables"] == {"parameters": {"3": 1.5, "-8": 250.0}, "switches": [2],
                                                 "changed": False}, state["global_variables"]
            assert not [line for line in log if line["level"] != "log"], log
            assert game.quit() == 0


def test_unreadable_global_variables_start_empty_and_stay_on_disk(ctx):
    broken = SAVED_GLOBALS.replace("<float>1.5</float>", "<float>1,5</float>")
    data_dir, path = start_with_globals(ctx, broken)
    with ntp_server() as ntp:
        with Game(ctx.binary, data_dir=data_dir, env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
            _, log = run_to_main_scene(game)
            state = game.state()
            assert state["global_variables"] == {"parameters": {}, "switches": [], "changed": False}
            warnings = [line["text"] for line in log if line["level"] == "warning"]
            assert [w for w in warnings if w.startswith("此xml无法转成对象: " + path + ",")], warnings
            assert game.quit() == 0
    # The unreadable file was moved aside whole, as the player record is, so no save overwrites it.
    saves = os.path.dirname(path)
    kept = [name for name in os.listdir(saves) if name.startswith("global_variable_data.unreadable-")]
    assert len(kept) == 1, os.listdir(saves)
    with open(os.path.join(saves, kept[0]), encoding="utf-8", newline="") as saved:
        assert saved.read() == broken
