"""A fatal signal leaves a crash report in the data directory."""
import os
import signal
import subprocess
import time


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
