"""Saves that cannot be written: a full disk and a read-only folder (a small tmpfs mounted for the
test), and a folder standing where a save file belongs. The game keeps running, tells the player
(a tip, a dialog for the disk and the folder), retries at the next save point, reports a failed
quit save in its exit status, and loses nothing that was saved before."""
import os
import shutil
import subprocess

from content_peers import installation_with_events
from test_saves_during_events import FIXTURES, restarted

FAILED_TIP = "存档失败，将在下次存档时重试"
DISK_FULL = "存储空间已满"
READ_ONLY = "存档文件夹无法写入"


def mount_tmpfs(path, options):
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", path], capture_output=True).returncode == 0


def read_only(path, on):
    """The folder as a read-only bind mount of itself (the game keeps its log open elsewhere)."""
    if on:
        subprocess.run(["mount", "--bind", path, path], check=True)
        subprocess.run(["mount", "-o", "remount,bind,ro", path], check=True)
    else:
        subprocess.run(["umount", path], check=True)


def fill(path):
    """Writes a file until the disk is full."""
    with open(os.path.join(path, "filler"), "wb") as f:
        try:
            while True:
                f.write(b"\0" * 65536)
                f.flush()
        except OSError:
            pass


def axe(game):
    return game.state()["player"]["props"].get("axe", 0)


def saves(game):
    return game.state()["play"]["saves"]


def shown_texts(game):
    return [n["text"] for n in game.send("ui_nodes")["nodes"] if n.get("text")]


def save_now(game):
    game.send("focus", focused=False)
    game.send("focus", focused=True)


def told(ctx, game, dialog_text, shot):
    tips = [t["text"] for t in game.state()["play"]["tips"]]
    assert tips and tips[-1] == FAILED_TIP, tips
    game.step(2)
    path = os.path.join(ctx.tmp, shot + ".png")
    game.send("screenshot", path=path)
    keep = os.environ.get("TAPMARCH_SCREENSHOT_DIR")
    if keep:
        shutil.copy(path, os.path.join(keep, shot + ".png"))
    if dialog_text:
        assert any(dialog_text in t for t in shown_texts(game)), shown_texts(game)
        game.send("ui_press", dialog="PopDialog", parameter="ok")


def test_a_full_disk_a_read_only_folder_and_a_folder_in_a_files_place(ctx):
    installation = installation_with_events(ctx, FIXTURES)
    data = os.path.join(ctx.tmp, "fs")
    if not mount_tmpfs(data, "size=16m"):
        print("SKIP: no tmpfs can be mounted here")
        return
    try:
        with restarted(ctx, installation, data) as game:
            game.send("event_run", id="delay_tour")
            game.step(61 * 60)
            saved = axe(game)
            save_now(game)
            assert saves(game)["failed_in_a_row"] == 0

            fill(data)
            game.send("event_run", id="delay_tour")  # one more axe, not to be saved
            save_now(game)
            assert saves(game)["failure"] == "no_space", saves(game)
            told(ctx, game, DISK_FULL, "save_disk_full")
            game.step(60)  # the game runs on
            assert axe(game) == saved + 1
            assert game.quit() == 3
        os.remove(os.path.join(data, "filler"))

        saves_dir = os.path.join(data, "SaveData")
        with restarted(ctx, installation, data) as game:
            # The failed saves wrote nothing: the last good save point, without the event.
            assert axe(game) == saved
            assert game.state()["events"]["running"] is None
            read_only(saves_dir, True)
            game.send("event_run", id="delay_tour")
            save_now(game)
            assert saves(game)["failure"] == "read_only", saves(game)
            told(ctx, game, READ_ONLY, "save_read_only")
            read_only(saves_dir, False)
            game.step(16 * 60)  # the next periodic check retries at once
            assert saves(game)["failed_in_a_row"] == 0, saves(game)
            assert game.quit() == 0

        with restarted(ctx, installation, data) as game:
            assert axe(game) == saved + 1
            assert game.state()["events"]["running"]["waiting"]["kind"] == "DELAY_TIME"
            game.step(61 * 60)
            os.remove(os.path.join(saves_dir, "user_data.bak"))
            os.mkdir(os.path.join(saves_dir, "user_data.bak"))
            game.send("event_run", id="delay_tour")  # a change of the player, not to be saved
            save_now(game)
            assert saves(game)["failure"] == "other", saves(game)
            told(ctx, game, None, "save_folder_in_place")
            assert game.quit() == 3

        with restarted(ctx, installation, data) as game:
            # The folder went aside at the start; backups are written again.
            assert axe(game) == saved + 1
            assert [n for n in os.listdir(saves_dir) if n.startswith("user_data.bak.unreadable-")]
            game.send("event_run", id="delay_tour")
            save_now(game)
            assert saves(game)["failed_in_a_row"] == 0
            assert game.quit() == 0
        assert os.path.isfile(os.path.join(saves_dir, "user_data.bak"))
    finally:
        subprocess.run(["umount", "-l", data])
