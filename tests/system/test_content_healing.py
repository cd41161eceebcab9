"""Damaged local content heals at the next start: a missing or unreadable bundle index and a changed
bundle are copied again from the package. A packaged bundle that cannot be opened stops the start
with a failure the player sees, not a main screen over empty tables."""
import hashlib
import os
import re
import shutil

from content_peers import bare_installation
from driver import Game
from test_startup import ntp_server, run_to_main_scene


def start(ctx, data, assets=None):
    """One start to the main screen; returns the log and the player's gold and troops."""
    with ntp_server() as ntp, Game(ctx.binary, data_dir=data, assets_dir=assets,
                                   env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        _, log = run_to_main_scene(game)
        properties = game.state()["player"]["properties"]
        assert game.quit() == 0
    return log, properties["GOLD"], properties["HP"]


def texts(log):
    return [line["text"] for line in log]


def read(path):
    with open(path, "rb") as f:
        return f.read()


def test_a_missing_or_unreadable_index_is_copied_again(ctx):
    data = os.path.join(ctx.tmp, "data")
    _, gold, hp = start(ctx, data)
    assert gold > 0 and hp > 0
    index = os.path.join(data, "AssetBundles", "AssetBundleConfig.xml")
    packaged = read(os.path.join(ctx.build_dir, "AssetBundles", "AssetBundleConfig.xml"))
    for damage in ("missing", "unreadable"):
        if damage == "missing":
            os.remove(index)
        else:
            with open(index, "wb") as f:
                f.write(b"<AssetBundleConfig><ABList")
        log, again_gold, again_hp = start(ctx, data)
        assert (again_gold, again_hp) == (gold, hp), damage
        assert any(t.startswith("本地资源索引缺失或损坏") for t in texts(log)), (damage, texts(log))
        assert read(index) == packaged, damage


def test_a_changed_local_bundle_is_copied_again(ctx):
    data = os.path.join(ctx.tmp, "data")
    _, gold, hp = start(ctx, data)
    bundle = os.path.join(data, "AssetBundles", "csv_Config")
    whole = read(bundle)
    with open(bundle, "wb") as f:
        f.write(whole[: len(whole) // 2])
    log, again_gold, again_hp = start(ctx, data)
    assert (again_gold, again_hp) == (gold, hp)
    assert "本地资源文件损坏，重新获取:csv_Config" in texts(log), texts(log)
    assert read(bundle) == whole


def package_with_config_bundle(ctx, content, declared):
    """An installation whose csv_Config bundle holds content; with declared, its version file
    agrees with that content (size and digest), otherwise it still names the shipped bundle."""
    package = os.path.join(ctx.tmp, "package")
    bare_installation(ctx, package)
    shutil.copytree(os.path.join(ctx.build_dir, "AssetBundles"), os.path.join(package, "AssetBundles"))
    with open(os.path.join(package, "AssetBundles", "csv_Config"), "wb") as f:
        f.write(content)
    if declared:
        version_path = os.path.join(package, "AssetBundles", "Version.xml")
        version = read(version_path).decode("utf-8")
        version = re.sub(r'(Name="csv_Config" MD5=")[0-9a-f]+(" Size=")[0-9.]+',
                         r"\g<1>" + hashlib.md5(content).hexdigest() + r"\g<2>" + str(len(content)), version)
        with open(version_path, "w", encoding="utf-8") as f:
            f.write(version)
    return package


def failed_start(ctx, package):
    """Starts on package until the loading screen fails, which shows why; returns its state and log."""
    with ntp_server() as ntp, Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), assets_dir=package,
                                   env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        log = []
        for _ in range(2000):  # one resource a frame: the shipped content is some hundreds
            game.step(1)
            state = game.state()
            log += state["log"]
            if state["scene"] != "LoadingScene" or (state["loading"] and state["loading"]["step"] == "failed"):
                break
        assert state["scene"] == "LoadingScene", state["scene"]
        assert state["loading"]["step"] == "failed", state["loading"]
        shown = [n.get("text", "") for n in game.send("ui_nodes")["nodes"]]
        assert "重试" in shown and state["loading"]["error"] in " ".join(shown), (state["loading"], shown)
        assert game.quit() == 0
    return state, log


def test_a_packaged_bundle_that_cannot_be_opened_stops_the_start_where_the_player_sees_it(ctx):
    # The package itself is broken, with a version file that agrees with it: fetching it again
    # cannot help.
    state, log = failed_start(ctx, package_with_config_bundle(ctx, b"not an enciphered bundle", declared=True))
    assert "资源包无法打开：csv_Config" in state["loading"]["error"], state["loading"]
    # Fetched again once before the failure was shown.
    assert any(t.endswith("重新获取资源后重试") for t in texts(log)), texts(log)


def test_a_package_cut_short_is_told_to_be_reinstalled(ctx):
    shipped = read(os.path.join(ctx.build_dir, "AssetBundles", "csv_Config"))
    state, log = failed_start(ctx, package_with_config_bundle(ctx, shipped[:len(shipped) // 2], declared=False))
    assert "安装包已损坏，请重新安装游戏" in state["loading"]["error"], state["loading"]
    assert any("安装包中的资源大小不符，未复制" in t for t in texts(log)), texts(log)


def test_the_click_sound_missed_before_the_bundles_were_there_plays_later(ctx):
    # An installation without its bundles: the start fails, and the retry button plays the click
    # before the version check has put the bundles in place.
    package = os.path.join(ctx.tmp, "package")
    bare_installation(ctx, package)
    with ntp_server() as ntp, Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data"), assets_dir=package,
                                   env={"TAPMARCH_NTP_SERVER_URL": "127.0.0.1:%d" % ntp.port}) as game:
        game.step(5)
        assert game.state()["loading"]["step"] == "failed"
        shutil.copytree(os.path.join(ctx.build_dir, "AssetBundles"), os.path.join(package, "AssetBundles"))
        game.send("ui_press", dialog="LoadingScene", parameter="retry")
        assert game.state()["audio"]["sounds"] == []
        run_to_main_scene(game)
        game.send("ui_press", dialog="Assets/UI/Prefab/GameDialog.prefab", parameter="Settings")
        assert "Sound_button" in game.state()["audio"]["sounds"], game.state()["audio"]
        assert game.quit() == 0


def test_a_changed_downloaded_bundle_is_downloaded_again_when_the_server_is_asked(ctx):
    from content_peers import ContentServer, pack, packaged_dir, run_check, ten_files, write_tree
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        package = packaged_dir(ctx, os.path.join(ctx.tmp, "pkg"))
        pack(ctx, write_tree(os.path.join(ctx.tmp, "tree-pkg"), ten_files()), os.path.join(package, "AssetBundles"),
             "1.0.0", server.url)
        served = os.path.join(ctx.tmp, "served", "tapmarch")
        pack(ctx, write_tree(os.path.join(ctx.tmp, "tree-remote"), ten_files(" remote", changed=[4])), served,
             "1.1.0", server.url)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=package, boot=False) as game:
            assert run_check(game, True)[0]["success"]
        bundle = os.path.join(data, "AssetBundles", "b_4")
        with open(bundle, "ab") as f:
            f.write(b"changed on the disk")
        server.requests.clear()
        with Game(ctx.binary, data_dir=data, assets_dir=package, boot=False) as game:
            state, _ = run_check(game, True)
            assert state["success"], state
            assert state["damaged"] == ["b_4"], state
            assert state["work_list"] == [server.url + "/b_4"], state
            game.send("load_asset_bundle_config")
            assert game.send("load_resource", path="Assets/Data/4.txt")["text"] == "asset 4 remote\n"
        assert read(bundle) == read(os.path.join(served, "b_4"))
