"""The world clock against a real NTP server (chronyd on loopback) and against broken peers."""
import time

from driver import Game
from peers import ChronyServer, FakeNtpServer, free_udp_port, ntp_reply


def refresh(game, frames=2000):
    """Starts a world-clock refresh and steps until it has finished. Returns the state after it,
    with "log" holding every line logged since the refresh began."""
    assert game.send("update_world_time")["started"]
    game.step(frames, dt=1.0 / 60, until=("world_time.updating", False))
    lines = []
    deadline = time.monotonic() + 15
    while True:
        state = game.state()
        lines += state["log"]
        if not state["world_time"]["updating"] or time.monotonic() > deadline:
            break
        game.step(10)
    # Lines from the query's own thread reach the channel at the next frame.
    game.step(2)
    state = game.state()
    state["log"] = lines + state["log"]
    return state


def texts(state, level=None):
    return [l["text"] for l in state["log"] if level is None or l["level"] == level]


def game_for(ctx, host):
    return Game(ctx.binary, env={"TAPMARCH_NTP_SERVER_URL": host})


def test_device_clock_sixty_seconds_behind_learns_the_offset(ctx):
    with ChronyServer(ctx.tmp) as server, game_for(ctx, "127.0.0.1:%d" % server.port) as game:
        game.send("set_clock", skew_ms=-60000)
        state = refresh(game)
        world = state["world_time"]
        assert abs(world["offset_ms"] - 60000) < 1500, world
        assert abs(world["now_ms"] - time.time() * 1000) < 3000, "GetNowTime follows the server"
        assert any(t.startswith("时间：") for t in texts(state)), texts(state)
        assert texts(state, "warning") == []


def test_device_clock_ten_seconds_off_stores_nothing(ctx):
    with ChronyServer(ctx.tmp) as server, game_for(ctx, "127.0.0.1:%d" % server.port) as game:
        game.send("set_clock", skew_ms=-10000)
        for _ in range(2):  # a later query keeps the offset at 0 as well
            state = refresh(game)
            assert state["world_time"]["offset_ms"] == 0, state["world_time"]
            assert state["world_time"]["network_time"] is not None
        assert abs(state["world_time"]["now_ms"] - (time.time() * 1000 - 10000)) < 3000


def test_no_server_two_attempts_then_local_time(ctx):
    with game_for(ctx, "127.0.0.1:%d" % free_udp_port()) as game:
        game.send("set_clock", skew_ms=-60000)
        state = refresh(game)
        warnings = texts(state, "warning")
        assert warnings[0] == "获取网络时间失败：开始重试", warnings
        assert len(warnings) == 2 and warnings[1].startswith("获取网络时间失败：") and warnings[1] != warnings[0]
        assert state["world_time"]["offset_ms"] == 0
        assert any(t.startswith("时间：") for t in texts(state, "log"))


def test_second_refresh_while_one_runs_is_refused(ctx):
    with FakeNtpServer(lambda request: None) as silent, game_for(ctx, "127.0.0.1:%d" % silent.port) as game:
        assert game.send("update_world_time")["started"]
        assert not game.send("update_world_time")["started"]
        game.step(1)
        state = game.state()
        assert "当前正在更新世界时间，无法重复获取" in texts(state, "warning")
        assert state["world_time"]["updating"]


def test_implausible_replies_never_move_the_clock(ctx):
    now = time.time()
    cases = {
        "kiss of death": lambda request: ntp_reply(now + 3600, stratum=0),
        "client mode": lambda request: ntp_reply(now + 3600, mode=3),
        "short reply": lambda request: ntp_reply(now + 3600)[:40],
    }
    for name, reply in cases.items():
        with FakeNtpServer(reply) as server, game_for(ctx, "127.0.0.1:%d" % server.port) as game:
            state = refresh(game)
            assert state["world_time"]["offset_ms"] == 0, name
            assert server.requests == 2, (name, server.requests)
            assert len(texts(state, "warning")) == 2, (name, texts(state))


class DateServer:
    """A web server on loopback whose answers carry a Date header shifted by shift_s (or none)."""

    def __init__(self, shift_s=0, send_date=True):
        import http.server
        import threading
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_HEAD(self):
                outer.requests.append(self.command)
                self.send_response_only(204)
                if send_date:
                    self.send_header("Date", self.date_time_string(time.time() + shift_s))
                self.end_headers()

            def log_message(self, *args):
                pass

        self.requests = []
        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def test_http_time_server_date_header_gives_the_offset(ctx):
    # Where NTP's UDP cannot go (the browser build), an http(s) address reads the server's Date.
    with DateServer(shift_s=120) as server, game_for(ctx, "http://127.0.0.1:%d/" % server.port) as game:
        state = refresh(game)
        world = state["world_time"]
        assert abs(world["offset_ms"] - 120000) < 2500, world
        assert server.requests == ["HEAD"]
        assert texts(state, "warning") == []


def test_http_time_server_without_date_two_attempts_then_local_time(ctx):
    with DateServer(send_date=False) as server, game_for(ctx, "http://127.0.0.1:%d/" % server.port) as game:
        state = refresh(game)
        warnings = texts(state, "warning")
        assert warnings[0] == "获取网络时间失败：开始重试", warnings
        assert len(warnings) == 2 and "no Date header" in warnings[1], warnings
        assert state["world_time"]["offset_ms"] == 0
        assert len(server.requests) == 2
