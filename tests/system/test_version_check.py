"""The start-up version check against packaged content and a real content server on loopback,
with content packed by tapmarch-pack."""
import os
import shutil

import ssl
import urllib.request

from content_peers import (ContentServer, closed_port_url, pack, packaged_dir, read, run_check, self_signed_cert,
                           ten_files, write_tree)
from driver import Game


def setup_package(ctx, version="1.0.0", files=None, server_url="http://127.0.0.1:9/none"):
    pkg = packaged_dir(ctx, os.path.join(ctx.tmp, "pkg"))
    tree = write_tree(os.path.join(ctx.tmp, "tree-pkg"), files or ten_files())
    pack(ctx, tree, os.path.join(pkg, "AssetBundles"), version, server_url)
    return pkg


def serve_remote(ctx, version, files, server_url):
    """Packs the remote content into the served directory <root>/tapmarch."""
    tree = write_tree(os.path.join(ctx.tmp, "tree-remote"), files)
    served = os.path.join(ctx.tmp, "served", "tapmarch")
    pack(ctx, tree, served, version, server_url)
    return served


def bundle_dir(data):
    return os.path.join(data, "AssetBundles")


def mtimes(directory):
    return {name: os.stat(os.path.join(directory, name)).st_mtime_ns for name in os.listdir(directory)}


def test_first_start_copies_the_package_and_the_second_needs_nothing(ctx):
    pkg = setup_package(ctx)
    data = os.path.join(ctx.tmp, "data")
    with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
        state, log = run_check(game, check_hot_fix=False)
        assert state["success"] and state["reason"] == "", state
        streaming = os.path.join(pkg, "AssetBundles") + "/"
        assert state["work_list"] == [streaming + "b_%d" % i for i in range(10)]
        assert "本地版本：0.0" in log and "安装包版本：1.0.0" in log and "远程版本：0.0" in log
        assert "更新资源数量：10，下载资源大小：0" in log
        for name in ["b_%d" % i for i in range(10)] + ["Version.xml", "AssetBundleConfig.xml"]:
            assert read(os.path.join(bundle_dir(data), name)) == read(os.path.join(pkg, "AssetBundles", name)), name
        # The start-up path then opens packed resources by their paths.
        assert game.send("load_asset_bundle_config")["count"] == 10
        answer = game.send("load_resource", path="Assets/Data/7.txt")
        assert answer["found"] and answer["kind"] == "text" and answer["text"] == "asset 7\n"

    before = mtimes(bundle_dir(data))
    with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
        state, log = run_check(game, check_hot_fix=False)
        assert state["success"] and state["fetched"] == []
        assert "无需更新" in log
    assert mtimes(bundle_dir(data)) == before


def test_package_update_copies_only_the_changed_bundles(ctx):
    pkg = setup_package(ctx)
    data = os.path.join(ctx.tmp, "data")
    with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
        assert run_check(game, False)[0]["success"]
    tree = write_tree(os.path.join(ctx.tmp, "tree-pkg"), ten_files(" v2", changed=(3, 8)))
    pack(ctx, tree, os.path.join(pkg, "AssetBundles"), "1.0.1")
    with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
        state, log = run_check(game, False)
        streaming = os.path.join(pkg, "AssetBundles") + "/"
        assert state["success"] and state["fetched"] == [streaming + "b_3", streaming + "b_8"], state
        assert "更新资源数量：2，下载资源大小：0" in log
        assert b'Version="1.0.1"' in read(os.path.join(bundle_dir(data), "Version.xml"))
        game.send("load_asset_bundle_config")
        assert game.send("load_resource", path="Assets/Data/3.txt")["text"] == "asset 3 v2\n"
        assert game.send("load_resource", path="Assets/Data/4.txt")["text"] == "asset 4\n"


def test_newer_remote_downloads_and_copies_what_the_package_has(ctx):
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.1.0", ten_files(" remote", changed=range(1, 10)), server.url)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert state["success"], state
            streaming = os.path.join(pkg, "AssetBundles") + "/"
            assert state["work_list"] == [streaming + "b_0"] + [server.url + "/b_%d" % i for i in range(1, 10)]
            downloaded = sum(os.path.getsize(os.path.join(served, "b_%d" % i)) for i in range(1, 10))
            assert state["total_size"] == downloaded
            assert "远程版本：1.1.0" in log and "更新资源数量：10，下载资源大小：%d" % downloaded in log
            assert server.requests == (["/tapmarch/Version.xml", "/tapmarch/AssetBundleConfig.xml"] +
                                       ["/tapmarch/b_%d" % i for i in range(1, 10)])
            assert read(os.path.join(bundle_dir(data), "Version.xml")) == read(os.path.join(served, "Version.xml"))
            game.send("load_asset_bundle_config")
            assert game.send("load_resource", path="Assets/Data/5.txt")["text"] == "asset 5 remote\n"
            assert game.send("load_resource", path="Assets/Data/0.txt")["text"] == "asset 0\n"


def test_a_wrong_server_copy_is_tried_four_times_then_fails(ctx):
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.0.1", ten_files(" remote", changed=(2,)), server.url)
        with open(os.path.join(served, "b_2"), "wb") as f:
            f.write(b"AESEncrypt damaged on the server")
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert not state["success"] and state["reason"], state
            assert server.requests.count("/tapmarch/b_2") == 4
            assert log.count(server.url + "/b_2 MD5校验失败") == 4 and log.count("重试下载") == 3
            assert "下载失败:1" in log and "download file failed count:1" in log
        # Nothing is written on failure; the copies already made stay.
        assert not os.path.exists(os.path.join(bundle_dir(data), "Version.xml"))
        assert not os.path.exists(os.path.join(bundle_dir(data), "AssetBundleConfig.xml"))
        assert os.path.exists(os.path.join(bundle_dir(data), "b_0"))


def test_an_http_404_page_is_saved_and_fails_its_digest(ctx):
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.0.1", ten_files(" remote", changed=(6,)), server.url)
        os.remove(os.path.join(served, "b_6"))
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert not state["success"]
            assert server.requests.count("/tapmarch/b_6") == 4
            assert not any(line.startswith("Download Error") for line in log)
        assert b"404" in read(os.path.join(bundle_dir(data), "b_6"))


def test_an_unreachable_server_is_skipped(ctx):
    pkg = setup_package(ctx, server_url=closed_port_url())
    data = os.path.join(ctx.tmp, "data")
    with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
        state, log = run_check(game, True)
        assert state["success"], state
        assert "连接热更新服务器失败，跳过远程版本更新" in log and "远程版本：0.0" in log
        assert len(state["fetched"]) == 10
    assert os.path.exists(os.path.join(bundle_dir(data), "Version.xml"))


def test_a_missing_remote_version_file_counts_as_no_server(ctx):
    """An HTTP error on a text fetch is a failed fetch (unlike a bundle download, which saves it)."""
    os.makedirs(os.path.join(ctx.tmp, "served", "tapmarch"))
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert state["success"]
            assert "url:" + server.url + "/Version.xml" in log
            assert "GetTextForRemote error: " + server.url + "/Version.xml" in log and "HTTP/404" in log
            assert "连接热更新服务器失败，跳过远程版本更新" in log
            assert server.requests == ["/tapmarch/Version.xml"]


def test_a_remote_major_version_above_the_package_stops_the_check(ctx):
    """Whether or not the remote file is enabled: a new application is needed either way."""
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "2.0.0", ten_files(" remote", changed=range(10)), server.url)
        enabled = read(os.path.join(served, "Version.xml"))
        for enable in ("true", "false"):
            with open(os.path.join(served, "Version.xml"), "wb") as f:
                f.write(enabled.replace(b'Enable="true"', b'Enable="%s"' % enable.encode()))
            del server.requests[:]
            data = os.path.join(ctx.tmp, "data-" + enable)
            with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
                state, log = run_check(game, True)
                assert not state["success"] and "2.0.0" in state["reason"], enable
                assert "大版本更新,本地版本：0.0,远程版本:2.0.0" in log, enable
                assert state["fetched"] == [] and server.requests == ["/tapmarch/Version.xml"], enable
            assert not os.path.exists(os.path.join(bundle_dir(data), "Version.xml")), enable


def test_a_missing_remote_index_fails_after_the_fetch_and_writes_nothing(ctx):
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.0.1", ten_files(" remote", changed=(4,)), server.url)
        os.remove(os.path.join(served, "AssetBundleConfig.xml"))
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert not state["success"] and state["reason"], state
            assert "GetTextForRemote error: " + server.url + "/AssetBundleConfig.xml" in log
            # The files are fetched all the same; only the index and version file stay unwritten.
            assert server.requests == ["/tapmarch/Version.xml", "/tapmarch/AssetBundleConfig.xml", "/tapmarch/b_4"]
            assert len(state["fetched"]) == 10
        assert read(os.path.join(bundle_dir(data), "b_4")) == read(os.path.join(served, "b_4"))
        assert not os.path.exists(os.path.join(bundle_dir(data), "Version.xml"))
        assert not os.path.exists(os.path.join(bundle_dir(data), "AssetBundleConfig.xml"))


def test_a_disabled_remote_file_counts_as_no_remote_version(ctx):
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.5.0", ten_files(" remote", changed=range(10)), server.url)
        version = read(os.path.join(served, "Version.xml")).replace(b'Enable="true"', b'Enable="false"')
        with open(os.path.join(served, "Version.xml"), "wb") as f:
            f.write(version)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert state["success"] and "远程版本：0.0" in log
            assert server.requests == ["/tapmarch/Version.xml"]
            assert all(address.startswith(os.path.join(pkg, "AssetBundles")) for address in state["fetched"])


def test_an_index_naming_bundles_outside_the_directory_reads_nothing_there(ctx):
    """A downloaded index whose bundle names climb out of the bundle directory."""
    with ContentServer(os.path.join(ctx.tmp, "served")) as server:
        pkg = setup_package(ctx, server_url=server.url)
        served = serve_remote(ctx, "1.0.1", ten_files(" remote", changed=(1,)), server.url)
        index = read(os.path.join(served, "AssetBundleConfig.xml")).replace(b'ABName="b_1"', b'ABName="../../secret"')
        with open(os.path.join(served, "AssetBundleConfig.xml"), "wb") as f:
            f.write(index)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, _ = run_check(game, True)
            assert state["success"]
            loaded = game.send("load_asset_bundle_config")
            assert loaded["loaded"] and loaded["count"] == 9
            assert not game.send("load_resource", path="Assets/Data/1.txt")["found"]
            log = [line["text"] for line in game.state()["log"]]
            assert any(line.startswith("非法的ab包名，已忽略 资源名:Assets/Data/1.txt") for line in log)


def test_an_https_server_with_an_untrusted_certificate_is_not_used(ctx):
    cert = self_signed_cert(ctx.tmp)
    with ContentServer(os.path.join(ctx.tmp, "served"), tls_cert=cert) as server:
        pkg = setup_package(ctx, server_url=server.url)
        serve_remote(ctx, "1.0.1", ten_files(" remote", changed=(1,)), server.url)
        # The server itself works for a client that trusts its certificate.
        trusting = ssl.create_default_context(cafile=cert[0])
        assert b"1.0.1" in urllib.request.urlopen(server.url + "/Version.xml", context=trusting).read()
        requests_before = len(server.requests)
        data = os.path.join(ctx.tmp, "data")
        with Game(ctx.binary, data_dir=data, assets_dir=pkg, boot=False) as game:
            state, log = run_check(game, True)
            assert "连接热更新服务器失败，跳过远程版本更新" in log
            assert state["success"] and "远程版本：0.0" in log
        assert len(server.requests) == requests_before
        assert b'Version="1.0.0"' in read(os.path.join(bundle_dir(data), "Version.xml"))
