"""The automation channel of the headless binary: stepping, state, screenshots, clock, quit."""
import os
import struct

from driver import Game, GameError


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    assert header[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    return struct.unpack(">II", header[16:24])


def test_step_state_screenshot_quit(ctx):
    with Game(ctx.binary, data_dir=os.path.join(ctx.tmp, "data")) as game:
        answer = game.step(5, dt=0.1)
        assert answer["frames"] == 5 and answer["frame"] == 5
        state = game.state()
        assert state["frame"] == 5
        shot = os.path.join(ctx.tmp, "shot.png")
        game.send("screenshot", path=shot)
        assert png_size(shot) == (720, 1280)
        assert game.quit() == 0
    assert os.path.exists(os.path.join(ctx.tmp, "data", "tapmarch.log"))


def test_log_lines_are_read_once(ctx):
    with Game(ctx.binary) as game:
        game.send("update_world_time")
        game.send("update_world_time")  # refused while the first runs
        refused = {"level": "warning", "text": "当前正在更新世界时间，无法重复获取"}
        assert refused in game.state()["log"]
        assert refused not in game.state()["log"]


def test_manual_clock_advances_with_steps(ctx):
    with Game(ctx.binary) as game:
        game.send("set_clock", utc_ms=1704067200000)
        game.step(60, dt=0.5)
        assert game.state()["device_clock_ms"] == 1704067200000 + 30000


def test_bad_commands_get_errors_not_exits(ctx):
    with Game(ctx.binary) as game:
        for bad in ["not json", '{"no":"cmd"}', '{"cmd":"nope"}', '{"cmd":"step","frames":"x"}']:
            game.proc.stdin.write(bad + "\n")
            game.proc.stdin.flush()
            answer = game.proc.stdout.readline()
            assert '"ok":false' in answer, (bad, answer)
        assert game.state()["frame"] == 0


def test_numbers_out_of_range_are_refused(ctx):
    """Numbers that no frame count, clock time or coordinate can hold answer ok: false and change
    nothing (their conversion would be undefined); so does an unknown pointer kind."""
    with Game(ctx.binary, boot=False) as game:
        game.send("set_clock", utc_ms=1704067200000)
        bad = ['{"cmd":"step","frames":1e20}', '{"cmd":"step","frames":-1}', '{"cmd":"step","dt":1e300}',
               '{"cmd":"step","dt":-0.5}', '{"cmd":"set_clock","utc_ms":1e30}', '{"cmd":"set_clock","utc_ms":-1e19}',
               '{"cmd":"set_clock","skew_ms":-1e300}', '{"cmd":"pointer","x":1e300,"y":5}',
               '{"cmd":"pointer","x":5,"y":-1e39}', '{"cmd":"pointer","kind":"wiggle","x":5,"y":5}',
               '{"cmd":"ui_tap","x":3e38,"y":4e38}']
        for line in bad:
            game.proc.stdin.write(line + "\n")
            game.proc.stdin.flush()
            answer = game.proc.stdout.readline()
            assert '"ok":false' in answer, (line, answer)
        state = game.state()
        assert state["frame"] == 0 and state["device_clock_ms"] == 1704067200000, state
        # The bounds themselves are taken.
        assert game.send("set_clock", utc_ms=8.64e15)["device_clock_ms"] == 8640000000000000
        assert game.send("set_clock", skew_ms=-8.64e15)["device_clock_ms"] < 0
        assert game.step(2, dt=0)["frames"] == 2


def test_options(ctx):
    import subprocess
    out = subprocess.run([ctx.binary, "--version"], capture_output=True, text=True)
    assert out.returncode == 0 and out.stdout.strip() == "tapmarch 1.0.0"
    out = subprocess.run([ctx.binary, "--help"], capture_output=True, text=True)
    assert out.returncode == 0 and "--control" in out.stdout
    out = subprocess.run([ctx.binary, "--seed", "x"], capture_output=True, text=True)
    assert out.returncode == 2 and "--seed" in out.stderr
