"""Kills at random moments while the game's save code saves in a loop (tapmarch-save-loop): after
every kill each save file parses and holds the last round reported saved or the round after it,
what the next start reads is one whole round, and the game then starts with the player intact
and the leftovers of the cut writes removed."""
import json
import os
import random
import signal
import struct
import subprocess
import time
import xml.etree.ElementTree as ET
import zlib

from driver import Game
from test_startup import ntp_server, run_to_main_scene

KILLS = 120
SAVED_ROUND_TIMEOUT_S = 10


def save_loop(ctx):
    return os.path.join(ctx.build_dir, "tools", "save-loop", "tapmarch-save-loop")


def xml_root(path):
    with open(path, "rb") as f:
        return ET.fromstring(f.read())


def parameter_one(path):
    """Parameter 1 of a VariableData file."""
    root = xml_root(path)
    assert root.tag == "VariableData", path
    for item in root.find("parameters"):
        if item.find("key/int").text == "1":
            return float(item.find("value/float").text)
    raise AssertionError("no parameter 1 in %s" % path)


def gold(path):
    root = xml_root(path)
    assert root.tag == "UserSaveData", path
    return int(root.find("gold").text)


def element_taps(path):
    """The tap count of an element state file, after checking its form and checksum."""
    with open(path, "rb") as f:
        data = f.read()
    assert len(data) == 41 and data[:4] == b"TMES", path
    assert struct.unpack("<I", data[-4:])[0] == zlib.crc32(data[:-4]), path
    return struct.unpack("<i", data[11:15])[0]


def start_time(path):
    with open(path, encoding="utf-8") as f:
        return int(json.load(f)["MAP_START_TIME_map1"]["s"])


def saved_values(data):
    """Every save file's round, by file name; files left by cut writes are not save files."""
    saves = os.path.join(data, "SaveData")
    values = {}
    for name in ("user_data", "user_data.bak"):
        values[name] = gold(os.path.join(saves, name))
    for name in ("global_variable_data", "global_variable_data.bak"):
        values[name] = parameter_one(os.path.join(saves, name))
    values["map1/VariableData"] = parameter_one(os.path.join(saves, "map1", "VariableData"))
    for name in sorted(os.listdir(os.path.join(saves, "map1"))):
        if name.startswith("element_") and not name.endswith(".tmp"):
            values["map1/" + name] = element_taps(os.path.join(saves, "map1", name))
    for name in ("preferences.json", "preferences.json.bak"):
        values[name] = start_time(os.path.join(data, name))
    return values


def test_every_file_is_old_or_new_after_each_kill_and_the_player_survives(ctx):
    data = os.path.join(ctx.tmp, "data")
    rng = random.Random(20261224)
    last = 0  # the rounds reported saved by the last run
    kills = 0
    cut_rounds = 0  # kills that left a round half-saved (some files one round ahead)
    deadline = time.monotonic() + 240
    # Under a loaded machine fewer kills may land inside a save; go on killing (bounded) until
    # enough of them did, so the check of torn files is always exercised.
    while kills < KILLS or (cut_rounds < KILLS // 10 and kills < 2 * KILLS):
        assert time.monotonic() < deadline, "kill test ran out of time after %d kills" % kills
        proc = subprocess.Popen([save_loop(ctx), "--data-dir", data], stdout=subprocess.PIPE, text=True)
        # Every run counts its rounds from 1 and rewrites every file in each round, so once its
        # first round is reported all files are its own.
        first = proc.stdout.readline()
        assert first.startswith("saved 1"), first
        time.sleep(rng.uniform(0, 0.03))
        proc.send_signal(signal.SIGKILL)
        reported = 1 + sum(1 for line in proc.stdout if line.startswith("saved "))
        proc.wait(timeout=SAVED_ROUND_TIMEOUT_S)
        proc.stdout.close()
        kills += 1
        values = saved_values(data)
        # The loop writes round numbers from 1 in every run: the files hold `reported` or the
        # round after it (cut short), never a torn or unreadable file.
        for name, value in values.items():
            assert value in (reported, reported + 1), (kills, name, value, reported)
        cut_rounds += len(set(values.values())) > 1
        # What the next start reads is one whole save point: the reported one or the next.
        start = subprocess.run([save_loop(ctx), "--data-dir", data, "--check"], capture_output=True, text=True, timeout=30)
        assert start.returncode == 0, start.stderr
        read = set(json.loads(start.stdout).values())
        assert len(read) == 1 and read <= {reported, reported + 1}, (kills, read, reported)
        last = reported
    assert last >= 1
    print("%d kills, %d of them inside a round" % (kills, cut_rounds))
    assert cut_rounds >= KILLS // 10, "the kills should often land inside saves"

    # The game starts on what the kills left: the player as saved, no leftovers of cut writes.
    player_gold = gold(os.path.join(data, "SaveData", "user_data"))
    with open(os.path.join(data, "SaveData", "user_data.tmp"), "w") as f:
        f.write("<UserSaveData><gold>")  # as a kill inside the write leaves it, whatever the last kill left
    with ntp_server() as ntp, Game(ctx.binary, data_dir=data,
                                   env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        run_to_main_scene(game)
        state = game.state()
        assert state["player"]["properties"]["GOLD"] == player_gold, state["player"]
        # A round saves the global variables just before the player.
        assert state["global_variables"]["parameters"]["1"] in (float(player_gold), float(player_gold) + 1)
        assert game.quit() == 0
    for root, _, names in os.walk(data):
        assert not [n for n in names if n.endswith(".tmp")], (root, names)
