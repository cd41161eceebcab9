"""tapmarch-pack over authoring trees, and the game loading what it (or openssl) packed."""
import base64
import hashlib
import os
import re
import subprocess
import zipfile
import zlib

from content_peers import pack, packaged_dir, read, run_check, write_tree
from driver import Game

MAP = """ui_ Assets/UI/Prefab/**
map_data Assets/Game/MapData/**
csv_{stem} Assets/Game/Csv/*.csv
intro_ Assets/Game/Intro.xml
depend ui_ map_data
"""
FILES = {
    "Assets/UI/Prefab/GameDialog.prefab": "<Node name=\"GameDialog\"/>\n",
    "Assets/Game/MapData/map1.xml": "<Map id=\"map1\">地图</Map>\n",
    "Assets/Game/MapData/map2.xml": "<Map id=\"map2\"/>\n",
    "Assets/Game/Csv/Prop.csv": "id,name\n1,金币\n",
    "Assets/Game/Intro.xml": "<Intro/>\n",
}


def settings(ctx):
    values = {}
    for line in open(os.path.join(ctx.build_dir, "settings.ini"), encoding="utf-8"):
        line = line.strip()
        if line and not line.startswith("#") and "=" in line:
            key, value = line.split("=", 1)
            values[key.strip()] = os.environ.get("TAPMARCH_" + key.strip(), value.strip())
    return values


def cipher_key(values):
    """The bundle key derived with hashlib, independently of the game's code."""
    b = hashlib.sha1(values["AB_KEY"].encode() + base64.b64decode(values["AB_SALT"])).digest()
    for _ in range(98):
        b = hashlib.sha1(b).digest()
    return hashlib.sha1(b).digest() + hashlib.sha1(b"1" + b).digest()[:12], base64.b64decode(values["AB_IV"])


def openssl(args, data):
    return subprocess.run(["openssl", "enc"] + args, input=data, capture_output=True, check=True).stdout


def test_pack_writes_bundles_index_and_version_and_repeats_byte_for_byte(ctx):
    tree = write_tree(os.path.join(ctx.tmp, "tree"), FILES, MAP)
    first, second = os.path.join(ctx.tmp, "out1"), os.path.join(ctx.tmp, "out2")
    result = pack(ctx, tree, first, "1.2.3", "http://127.0.0.1:8080/cdn/")
    assert "packed 4 bundles, 5 assets" in result.stdout, result.stdout
    pack(ctx, tree, second, "1.2.3", "http://127.0.0.1:8080/cdn/")
    names = sorted(os.listdir(first))
    assert names == sorted(["ui_", "map_data", "csv_Prop", "intro_", "AssetBundleConfig.xml", "Version.xml"])
    for name in names:
        assert read(os.path.join(first, name)) == read(os.path.join(second, name)), name

    index = read(os.path.join(first, "AssetBundleConfig.xml"), "r")
    assert '<AssetBundleConfig Version="1.2.3">' in index
    assert ('<ABList Path="Assets/UI/Prefab/GameDialog.prefab" Crc="2999844297" ABName="ui_" '
            'AssetName="GameDialog.prefab">') in index
    assert "<ABDependce>map_data</ABDependce>" in index
    version = read(os.path.join(first, "Version.xml"), "r")
    assert 'Version="1.2.3" HotFixUrl="http://127.0.0.1:8080/cdn"' in version
    for name in ["ui_", "map_data", "csv_Prop", "intro_"]:
        data = read(os.path.join(first, name))
        assert data.startswith(b"AESEncrypt")
        assert '<Patches Name="%s" MD5="%s" Size="%d" />' % (name, hashlib.md5(data).hexdigest(), len(data)) in version

    # Deciphered with openssl and a hashlib-derived key, a bundle is a plain zip of its assets.
    key, iv = cipher_key(settings(ctx))
    plain = openssl(["-d", "-aes-256-cbc", "-K", key.hex(), "-iv", iv.hex()], read(os.path.join(first, "map_data"))[10:])
    zip_path = os.path.join(ctx.tmp, "map_data.zip")
    with open(zip_path, "wb") as f:
        f.write(plain)
    with zipfile.ZipFile(zip_path) as z:
        assert z.namelist() == ["map1.xml", "map2.xml"]
        assert z.read("map1.xml").decode() == FILES["Assets/Game/MapData/map1.xml"]


def test_pack_stops_on_broken_input_and_writes_nothing(ctx):
    cases = [
        ({"Assets/Other/x.txt": "x"}, "Assets/Other/x.txt is in no bundle"),
        ({}, "Assets/Game/Intro.xml is listed but missing"),
        ({"Assets/Game/Csv/uablaijhsa.csv": "a", "Assets/Game/Csv/pfcxpytzcn.csv": "b"}, "have the same Crc 1963731648"),
        ({"Assets/UI/Prefab/a/Same.prefab": "1", "Assets/UI/Prefab/b/Same.prefab": "2"}, "are both named Same.prefab in bundle ui_"),
    ]
    for extra, message in cases:
        files = dict(FILES)
        if not extra:
            del files["Assets/Game/Intro.xml"]
        files.update(extra)
        tree = write_tree(os.path.join(ctx.tmp, "tree"), files, MAP)
        out = os.path.join(ctx.tmp, "out")
        result = pack(ctx, tree, out, "1.0.0", check=False)
        assert result.returncode == 1 and message in result.stderr, (message, result.stderr)
        assert not os.path.exists(out)

    # Bundle names are keys of the loader too: csv_pfcxpytzcn and csv_uablaijhsa share a CRC-32
    # while their paths do not.
    tree = write_tree(os.path.join(ctx.tmp, "tree"), {"Assets/Game/Csv/uablaijhsa.csv": "a", "Assets/Game/Csv/pfcxpytzcn.txt": "b"},
                      "csv_{stem} Assets/Game/Csv/*\n")
    result = pack(ctx, tree, os.path.join(ctx.tmp, "out"), "1.0.0", check=False)
    assert result.returncode == 1 and "bundles csv_pfcxpytzcn and csv_uablaijhsa have the same Crc" in result.stderr, result.stderr

    # A content version the game could not order would stop every start.
    tree = write_tree(os.path.join(ctx.tmp, "tree"), FILES, MAP)
    result = pack(ctx, tree, os.path.join(ctx.tmp, "out"), "1.0-beta", check=False)
    assert result.returncode == 1 and 'content version "1.0-beta"' in result.stderr, result.stderr
    assert not os.path.exists(os.path.join(ctx.tmp, "out"))

    # A bundle named like the version file (or index) would be overwritten by it.
    tree = write_tree(os.path.join(ctx.tmp, "tree"), FILES, "Version.xml Assets/**\n")
    result = pack(ctx, tree, os.path.join(ctx.tmp, "out"), "1.0.0", check=False)
    assert result.returncode == 1 and 'bundle name "Version.xml"' in result.stderr, result.stderr

    tree = write_tree(os.path.join(ctx.tmp, "tree"), FILES, "ui_ Assets/UI/**\nnonsense\n")
    result = pack(ctx, tree, os.path.join(ctx.tmp, "out"), "1.0.0", check=False)
    assert result.returncode == 1 and "BundleMap.txt:2:" in result.stderr


def test_an_empty_tree_packs_to_an_empty_index(ctx):
    tree = write_tree(os.path.join(ctx.tmp, "empty"), {}, MAP.replace("intro_ Assets/Game/Intro.xml\n", ""))
    out = os.path.join(ctx.tmp, "out")
    result = pack(ctx, tree, out, "1.0.0")
    assert "packed 0 bundles, 0 assets, 0 bytes" in result.stdout
    assert sorted(os.listdir(out)) == ["AssetBundleConfig.xml", "Version.xml"]


def test_the_loader_reads_a_bundle_enciphered_by_openssl(ctx):
    """A bundle and index made without tapmarch: Python's zipfile, hashlib and `openssl enc`."""
    zip_path = os.path.join(ctx.tmp, "hand.zip")
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("hand.xml", "<Hand>手工</Hand>")
    key, iv = cipher_key(settings(ctx))
    bundle = b"AESEncrypt" + openssl(["-aes-256-cbc", "-K", key.hex(), "-iv", iv.hex()], read(zip_path))
    data = os.path.join(ctx.tmp, "data")
    os.makedirs(os.path.join(data, "AssetBundles"))
    with open(os.path.join(data, "AssetBundles", "hand_"), "wb") as f:
        f.write(bundle)
    path = "Assets/Game/MapData/hand.xml"
    with open(os.path.join(data, "AssetBundles", "AssetBundleConfig.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<AssetBundleConfig Version="1.0.0">\n'
                '  <ABList Path="%s" Crc="%d" ABName="hand_" AssetName="hand.xml" />\n</AssetBundleConfig>\n'
                % (path, zlib.crc32(path.encode())))
    with Game(ctx.binary, data_dir=data, assets_dir=packaged_dir(ctx, os.path.join(ctx.tmp, "pkg")), boot=False) as game:
        assert game.send("load_asset_bundle_config")["count"] == 1
        answer = game.send("load_resource", path=path)
        assert answer["found"] and answer["text"] == "<Hand>手工</Hand>"


def test_the_built_content_opens_by_path_after_the_version_check(ctx):
    """The build's own packed content (assets/ of the repository), through the start-up path."""
    packaged = os.path.join(ctx.build_dir, "AssetBundles")
    index = read(os.path.join(packaged, "AssetBundleConfig.xml"), "r")
    entries = re.findall(r'<ABList Path="([^"]+)" Crc="\d+" ABName="([^"]+)" AssetName="([^"]+)"', index)
    data = os.path.join(ctx.tmp, "data")
    with Game(ctx.binary, data_dir=data, boot=False) as game:
        state, _ = run_check(game, False)
        assert state["success"], state
        loaded = game.send("load_asset_bundle_config")
        assert loaded["loaded"] and loaded["count"] == len(entries)
        for path, bundle, asset in entries:
            answer = game.send("load_resource", path=path)
            if answer["found"]:
                assert answer["name"] == asset
            else:
                # Only kinds whose decoders another subsystem registers may be missing here.
                assert not path.endswith((".csv", ".xml", ".txt")), path
        for path, bundle, asset in entries:
            if path.endswith((".csv", ".xml")):
                source = read(os.path.join(ctx.source_dir, "assets", path)).decode("utf-8")
                assert game.send("load_resource", path=path)["text"] == source, path
