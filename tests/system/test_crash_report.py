"""A fatal signal leaves a crash report in the data directory; the next start names it, and only
the newest ten reports are kept."""
import os
import signal
import subprocess
import time

from driver import Game


def test_fatal_signal_writes_a_report(ctx):
    data = os.path.join(ctx.tmp, "data")
    proc = subprocess.Popen([ctx.binary, "--headless", "--control", "-", "--data-dir", data],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    proc.stdin.write('{"cmd":"step"}\n')
    proc.stdin.flush()
    assert '"ok":true' in proc.stdout.readline()
    proc.send_signal(signal.SIGSEGV)
    assert proc.wait(timeout=10) == -signal.SIGSEGV
    reports = os.listdir(os.path.join(data, "crash"))
    assert len(reports) == 1, reports
    text = open(os.path.join(data, "crash", reports[0])).read()
    assert "release: 1.0.0" in text and "signal %d" % signal.SIGSEGV in text and "stack:" in text


def crash_once(ctx, data):
    proc = subprocess.Popen([ctx.binary, "--headless", "--control", "-", "--data-dir", data],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    proc.stdin.write('{"cmd":"step"}\n')
    proc.stdin.flush()
    assert '"ok":true' in proc.stdout.readline()
    proc.send_signal(signal.SIGSEGV)
    assert proc.wait(timeout=10) == -signal.SIGSEGV


def start_log(ctx, data):
    """The log lines of a start that goes no further than its first frame."""
    with Game(ctx.binary, data_dir=data, boot=False) as game:
        game.step(1)
        return [l["text"] for l in game.state()["log"]]


def test_the_next_start_names_the_report_once(ctx):
    data = os.path.join(ctx.tmp, "data")
    crash_once(ctx, data)
    report = os.path.join(data, "crash", [n for n in os.listdir(os.path.join(data, "crash")) if n.startswith("crash-")][0])
    lines = start_log(ctx, data)
    assert "a crash report exists from an earlier run: " + report in lines, lines
    later = start_log(ctx, data)
    assert not [l for l in later if "crash report" in l], later
    assert os.path.exists(report), "the report is kept"


def test_only_the_newest_ten_reports_are_kept(ctx):
    data = os.path.join(ctx.tmp, "data")
    crash = os.path.join(data, "crash")
    os.makedirs(crash)
    for stamp in range(1000, 1012):
        with open(os.path.join(crash, "crash-%d.txt" % stamp), "w") as f:
            f.write("signal 11\n")
    with open(os.path.join(crash, "notes.txt"), "w") as f:
        f.write("not a report\n")
    lines = start_log(ctx, data)
    left = sorted(os.listdir(crash))
    assert left == sorted(["crash-%d.txt" % s for s in range(1002, 1012)] + ["notes.txt", "announced.txt"]), left
    assert sum("a crash report exists" in l for l in lines) == 10, lines
    assert sum("crash report removed" in l for l in lines) == 2, lines
