"""The browser build in Debian's headless Chromium, driven over the DevTools protocol on a phone-sized
page: the first start downloads the bundles and reaches the main screen, a touch on the map's gift
reaches its element, the gold it earns is still there after a reload, which uses the stored copies,
and the settings' link opens a new tab.

Runs only with TAPMARCH_WEB=1 (otherwise it passes at once, saying so); builds build-web/ with
scripts/web when it is missing. The screenshots stay in build-web/test-screenshots/."""
import json
import os
import subprocess
import time

from cdp import Chromium
from web_page import DESIGN, Page, phone, serve_build


def wanted(ctx):
    if os.environ.get("TAPMARCH_WEB") != "1":
        print("SKIP: the browser build is tested with TAPMARCH_WEB=1")
        return False
    if os.environ.get("TAPMARCH_SANITIZED") == "1":
        print("SKIP: the browser build does not change with the sanitizers")
        return False
    return True


def web_build(ctx):
    build = os.environ.get("TAPMARCH_WEB_BUILD_DIR") or os.path.join(ctx.source_dir, "build-web")
    if not os.path.exists(os.path.join(build, "index.wasm")):
        subprocess.run([os.path.join(ctx.source_dir, "scripts", "web"), "--build"], check=True)
    return build


def gold(state):
    return state["player"]["properties"]["GOLD"]


def map_shown(state):
    return state["scene"] == "MainScene" and state.get("play") and not state["play"]["curtain"]["shown"]


def test_first_start_touch_and_reload_in_chromium(ctx):
    if not wanted(ctx):
        return
    build = web_build(ctx)
    shots = os.path.join(build, "test-screenshots")
    os.makedirs(shots, exist_ok=True)
    requests = []
    server, url = serve_build(ctx.source_dir, build, requests)
    try:
        with Chromium(ctx.tmp) as browser:
            phone(browser)
            page = Page(browser)
            started = time.monotonic()
            browser.call("Page.navigate", url=url)
            page.wait(lambda s: s["scene"] == "LoadingScene" and s["loading"]["step"] != "checking_version",
                      "the loading screen")
            browser.screenshot(os.path.join(shots, "loading.png"))
            page.wait(lambda s: s["scene"] == "MainScene", "the main screen")
            to_main = time.monotonic() - started
            texts = [l["text"] for l in page.log]
            assert "本地版本：0.0" in texts, texts  # nothing stored yet: every bundle is fetched
            fetched = [r for r in requests if r.startswith("/assets/AssetBundles/")]
            assert len(fetched) >= 10, requests
            # The page fits the phone's screen without scrolling.
            page_size = browser.evaluate("[document.documentElement.scrollWidth, document.documentElement.scrollHeight,"
                                         " innerWidth, innerHeight]")
            assert page_size[0] <= page_size[2] and page_size[1] <= page_size[3], page_size

            state = page.wait(map_shown, "the map")
            assert browser.evaluate("Module.SDL2.audioContext.state") == "suspended", "sound waits for a tap"
            # The map may open with a story told in panels; touches go through it, as a player's.
            for _ in range(40):
                widgets = state["events"]["widgets"] or {}
                if state["events"]["running"] is None:
                    break
                if (widgets.get("aside") or {}).get("shown") or (widgets.get("talk") or {}).get("shown"):
                    if _ == 0:
                        browser.screenshot(os.path.join(shots, "story.png"))
                    page.touch(DESIGN[0] / 2, DESIGN[1] * 0.8)
                time.sleep(0.4)
                state = page.state()
            assert state["events"]["running"] is None, state["events"]
            time.sleep(1.5)  # a while of real frames on the map for the frame time
            state = page.state()
            frame_ms = state["frame_work_ms"]
            browser.screenshot(os.path.join(shots, "map.png"))

            before = gold(state)
            x, y, w, h = page.node_rect("/Element_ad_gift")
            page.touch(x + w / 2, y + h / 2)
            # The gift offers its reward for an advertisement; a touch on "观看" starts it.
            page.wait(lambda s: any(d["key"].endswith("AdOfferDialog.prefab") for d in s["dialogs"]), "the gift's offer")
            browser.screenshot(os.path.join(shots, "offer.png"))
            x, y, w, h = page.node_rect("/AdOfferDialog/Panel/WatchBtn")
            page.touch(x + w / 2, y + h / 2)
            state = page.wait(lambda s: s["ads"]["overlay"] is not None, "the gift's advertisement")
            page.wait(lambda s: browser.evaluate("Module.SDL2.audioContext.state") == "running",
                      "the first tap to start the sound", timeout=5)
            assert page.command("ad_watch")["closed"]
            state = page.wait(lambda s: gold(s) > before, "the gift's gold")
            after = gold(state)
            browser.screenshot(os.path.join(shots, "after-gift.png"))
            # Another tab in front hides the page: the game saves as on a lost focus, and the commit
            # is copied to IndexedDB while the hidden page still runs.
            page.log.clear()
            other = browser.call("Target.createTarget", url="about:blank")["targetId"]
            assert browser.evaluate("document.hidden")
            page.wait(lambda s: any(l["text"] == "保存地图运行数据完成" for l in page.log)
                      and not browser.evaluate("Module.tapmarchStorageBusy()"), "the save to reach IndexedDB")
            browser.call("Target.closeTarget", targetId=other)

            requests.clear()
            page.log.clear()
            browser.call("Page.reload")
            time.sleep(0.2)
            state = page.wait(map_shown, "the main screen after the reload")
            assert gold(state) == after, (before, after, gold(state))
            texts = [l["text"] for l in page.log]
            assert "本地版本：1.0.0" in texts and "无需更新" in texts, texts
            assert not [r for r in requests if r.startswith("/assets/AssetBundles/")], "stored copies are used"

            # A version check started again while the first one's request is in flight (both in
            # one script, so nothing answers in between) cancels that request, whose fetch reports
            # its abort while it is being closed; the page goes on.
            check = json.dumps(json.dumps({"cmd": "check_hot_fix", "check_hot_fix": True}))
            browser.evaluate("window.tapmarch(%s); window.tapmarch(%s); 0" % (check, check))
            page.wait(lambda s: s["hot_fix"] and s["hot_fix"]["finished"], "the second version check")

            # The settings' link opens in a new tab of the browser.
            x, y, w, h = page.node_rect("/BattleDialog/SettingsBtn")
            page.touch(x + w / 2, y + h / 2)
            time.sleep(1)
            link = next(n for n in page.command("ui_nodes")["nodes"]
                        if n.get("button") and "link" in (n["path"] + str(n["button"])).lower())
            x, y, w, h = link["rect"]
            page.touch(x + w / 2, y + h / 2)
            page.wait(lambda s: any(t["type"] == "page" and t["url"].startswith("https://example.com/")
                                    for t in browser.call("Target.getTargets")["targetInfos"]), "the link's tab")
            print("web: main screen %.2f s after the first navigation; frame work on the map %.2f ms; gold %d -> %d"
                  % (to_main, frame_ms, before, after))
    finally:
        server.shutdown()
        server.server_close()
