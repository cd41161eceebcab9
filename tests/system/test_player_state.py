"""The player's part of the automation state: properties by name, props, buildings, maps, buffs;
and the player record loaded by the real binary: a first run, a saved record, an unreadable one."""
import os

from driver import Game
from test_startup import run_to_main_scene

PROPERTY_NAMES = [
    "DIAMOND", "GOLD", "HP", "CUR_HP", "ATTACK", "CUR_ATTACK", "DEFENSE", "CUR_DEFENSE", "WORKMAN", "FOOD", "WOOD",
    "STONE", "IRON", "PEOPLE", "CUR_PEOPLE", "PRESTIGE", "BUILD_ADD_RATE", "STUDY_ADD_RATE", "MOLD_ADD_RATE",
    "TRAIN_ADD_RATE", "AUTO_GOLD", "AUTO_FOOD", "AUTO_WOOD", "AUTO_STONE", "AUTO_IRON", "AUTO_PEOPLE",
    "ATTACK_ADD_RATE", "DEFENSE_ADD_RATE", "PRESTIGE_ADD_RATE", "BATTLE_GOLD_ADD_RATE", "CRIT_RATE", "MISS_RATE",
    "BOX_GOLD_ADD_RATE", "AUTO_HP", "AUTO_EQUIP", "AUTO_WOKEMAN", "CUR_WORKMAN",
]

# A record as the game writes it: gold and diamond first, the dictionaries in the keyed form.
SAVED_RECORD = """\ufeff<?xml version="1.0" encoding="utf-8"?>
<UserSaveData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <gold>777</gold>
  <diamond>3</diamond>
  <hp>150</hp>
  <curHp>90</curHp>
  <prestige>42</prestige>
  <lastGetWardHouseTime>1798000123</lastGetWardHouseTime>
  <curMapId>map2</curMapId>
  <curChildMapId>4</curChildMapId>
  <props>
    <item>
      <key>
        <string>axe</string>
      </key>
      <value>
        <int>2</int>
      </value>
    </item>
  </props>
  <buildings>
    <item>
      <key>
        <string>farm</string>
      </key>
      <value>
        <int>3</int>
      </value>
    </item>
  </buildings>
  <exploreMapIDs>
    <item>
      <key>
        <string>map2</string>
      </key>
      <value>
        <ArrayOfString xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
          <string>4</string>
        </ArrayOfString>
      </value>
    </item>
  </exploreMapIDs>
  <buffs />
</UserSaveData>
"""


def start_values(ctx):
    """The shipped configuration table's rows, id -> value."""
    path = os.path.join(ctx.source_dir, "assets", "Assets", "Game", "Csv", "Config.csv")
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\r\n")[2:]
    return dict((fields[0], fields[2]) for fields in (line.split(",") for line in lines) if len(fields) == 3)


def save_dir(ctx):
    path = os.path.join(ctx.tmp, "data", "SaveData")
    os.makedirs(path, exist_ok=True)
    return path


def test_player_state_field(ctx):
    with Game(ctx.binary) as game:
        game.step(2)
        state = game.state()
        player = state["player"]
        assert sorted(player["properties"]) == sorted(PROPERTY_NAMES)
        for key in ("props", "buildings", "explored", "buffs"):
            assert isinstance(player[key], dict), key
        assert isinstance(player["map"], str) and isinstance(player["child_map"], str)
        assert all(isinstance(v, int) for v in player["properties"].values())
        # Reading the player never logs a property-type error (the enumeration is walked, not guessed).
        assert not [line for line in state["log"] if "属性类型错误" in line["text"]]
        assert game.quit() == 0


def test_first_run_takes_the_configured_start_and_writes_nothing(ctx):
    config = start_values(ctx)
    data = os.path.join(ctx.tmp, "data")
    with Game(ctx.binary, data_dir=data) as game:
        _, log = run_to_main_scene(game)
        player = game.state()["player"]
        assert not [l for l in log if l["level"] == "error"], log
        for name, key in (("GOLD", "START_GOLD"), ("DIAMOND", "START_DIAMOND"), ("HP", "START_HP"),
                          ("CUR_HP", "START_HP"), ("ATTACK", "START_ATTACK"), ("DEFENSE", "START_DEFENSE"),
                          ("WORKMAN", "START_WORKMAN"), ("CUR_WORKMAN", "START_WORKMAN"), ("FOOD", "START_FOOD"),
                          ("WOOD", "START_WOOD"), ("PEOPLE", "START_PEOPLE"), ("CUR_PEOPLE", "START_PEOPLE")):
            assert player["properties"][name] == int(config[key]), (name, player["properties"][name])
        assert player["properties"]["PRESTIGE"] == 0
        assert player["map"] == config["START_MAP_ID"] and player["child_map"] == config["START_CHILD_MAP_ID"]
        assert player["explored"] == {config["START_MAP_ID"]: [config["START_CHILD_MAP_ID"]]}
        assert player["changed"] is False
        assert game.quit() == 0
    assert not os.path.exists(os.path.join(data, "SaveData", "user_data"))


def test_saved_record_is_loaded(ctx):
    with open(os.path.join(save_dir(ctx), "user_data"), "w", encoding="utf-8", newline="") as f:
        f.write(SAVED_RECORD)
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data")) as game:
        run_to_main_scene(game)
        player = game.state()["player"]
        props = player["properties"]
        assert (props["GOLD"], props["DIAMOND"], props["HP"], props["CUR_HP"], props["PRESTIGE"]) == (777, 3, 150, 90, 42)
        # Fields the record leaves out read the record's defaults, not the start values.
        assert (props["ATTACK"], props["DEFENSE"], props["PEOPLE"]) == (10, 1, 200), props
        assert (player["map"], player["child_map"]) == ("map2", "4")
        assert player["props"] == {"axe": 2} and player["buildings"] == {"farm": 3}
        assert player["explored"] == {"map2": ["4"]} and player["buffs"] == {}
        assert player["last_warehouse_time"] == 1798000123
        assert player["changed"] is False
        assert game.quit() == 0


def test_unreadable_record_falls_back_to_its_backup_and_is_kept(ctx):
    saves = save_dir(ctx)
    broken = SAVED_RECORD[:len(SAVED_RECORD) // 2]
    with open(os.path.join(saves, "user_data"), "w", encoding="utf-8", newline="") as f:
        f.write(broken)
    with open(os.path.join(saves, "user_data.bak"), "w", encoding="utf-8", newline="") as f:
        f.write(SAVED_RECORD)
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data")) as game:
        _, log = run_to_main_scene(game)
        player = game.state()["player"]
        assert player["properties"]["GOLD"] == 777 and player["props"] == {"axe": 2}
        assert [l for l in log if l["level"] == "error" and "备份" in l["text"]], log
        # A readable record is back before any save of the game, so a crash now loses nothing.
        assert player["changed"] is False
        with open(os.path.join(saves, "user_data"), encoding="utf-8-sig") as f:
            assert "<gold>777</gold>" in f.read()
        assert game.quit() == 0
    aside = [name for name in os.listdir(saves) if name.startswith("user_data.unreadable-")]
    assert len(aside) == 1, os.listdir(saves)
    with open(os.path.join(saves, aside[0]), encoding="utf-8", newline="") as f:
        assert f.read() == broken


def test_unreadable_record_without_backup_starts_afresh_and_is_kept(ctx):
    config = start_values(ctx)
    saves = save_dir(ctx)
    with open(os.path.join(saves, "user_data"), "w", encoding="utf-8", newline="") as f:
        f.write("<UserSaveData><gold>5")
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data")) as game:
        _, log = run_to_main_scene(game)
        player = game.state()["player"]
        assert player["properties"]["GOLD"] == int(config["START_GOLD"])
        assert player["map"] == config["START_MAP_ID"]
        assert [l for l in log if l["level"] == "error"], log
        assert game.quit() == 0
    assert not os.path.exists(os.path.join(saves, "user_data"))
    aside = [name for name in os.listdir(saves) if name.startswith("user_data.unreadable-")]
    assert len(aside) == 1, os.listdir(saves)
