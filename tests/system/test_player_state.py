"""The player's part of the automation state: properties by name, props, buildings, maps, buffs."""
from driver import Game

PROPERTY_NAMES = [
    "DIAMOND", "GOLD", "HP", "CUR_HP", "ATTACK", "CUR_ATTACK", "DEFENSE", "CUR_DEFENSE", "WORKMAN", "FOOD", "WOOD",
    "STONE", "IRON", "PEOPLE", "CUR_PEOPLE", "PRESTIGE", "BUILD_ADD_RATE", "STUDY_ADD_RATE", "MOLD_ADD_RATE",
    "TRAIN_ADD_RATE", "AUTO_GOLD", "AUTO_FOOD", "AUTO_WOOD", "AUTO_STONE", "AUTO_IRON", "AUTO_PEOPLE",
    "ATTACK_ADD_RATE", "DEFENSE_ADD_RATE", "PRESTIGE_ADD_RATE", "BATTLE_GOLD_ADD_RATE", "CRIT_RATE", "MISS_RATE",
    "BOX_GOLD_ADD_RATE", "AUTO_HP", "AUTO_EQUIP", "AUTO_WOKEMAN", "CUR_WORKMAN",
]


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
