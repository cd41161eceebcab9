"""A crash at every write, flush, truncation, rename and removal of a save point, one after the
other (a preloaded injector kills the saving process right before call n), and another crash
during the start that completes it: the save read back at the next start holds exactly the
previous save point or the new one in every file. The rounds of tapmarch-save-loop write the
round number into the element states (a source used up), the player's gold (its reward) and a
global kill counter, so a mix would show a reward lost or granted twice, or a counter apart
from its kill."""
import json
import os
import shutil
import subprocess

from test_kill_during_saves import save_loop

MAX_CALLS = 400


def injector(ctx):
    return os.path.join(ctx.build_dir, "tests", "libtapmarch_crash_at.so")


def run(ctx, data, *args, crash_at=None):
    env = dict(os.environ)
    if crash_at is not None:
        env.update(LD_PRELOAD=injector(ctx), TAPMARCH_CRASH_AT=str(crash_at))
    return subprocess.run([save_loop(ctx), "--data-dir", data] + list(args), capture_output=True, text=True, env=env, timeout=30)


def read_back(ctx, data, crash_at=None):
    """What the next start reads; None when the reading start itself was killed."""
    done = run(ctx, data, "--check", *(["--arm"] if crash_at else []), crash_at=crash_at)
    if done.returncode == -9:
        return None
    assert done.returncode == 0, done.stderr
    return json.loads(done.stdout)


def rounds_in(values):
    found = set(values.values())
    assert len(found) == 1, "a mix of save points: %r" % values
    return found.pop()


def test_every_write_of_a_save_point_crashed_leaves_one_whole_save_point(ctx):
    if os.environ.get("TAPMARCH_SANITIZED"):
        print("SKIP: the injector is not preloaded into a sanitized build")
        return
    # In memory where there is a tmpfs: the flushes cost nothing there, the order of calls is the same.
    root = ctx.tmp
    if os.path.isdir("/dev/shm"):
        root = os.path.join("/dev/shm", os.path.basename(ctx.tmp))
        os.makedirs(root, exist_ok=True)
    try:
        check_every_call(ctx, root)
    finally:
        if root != ctx.tmp:
            shutil.rmtree(root, ignore_errors=True)


def check_every_call(ctx, root):
    base = os.path.join(root, "base")
    assert run(ctx, base, "--rounds", "1").returncode == 0
    assert rounds_in(read_back(ctx, base)) == 1
    data = os.path.join(root, "data")
    seen = {1: 0, 2: 0}
    for n in range(1, MAX_CALLS):
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(base, data)
        saved = run(ctx, data, "--from", "2", "--rounds", "1", "--arm", crash_at=n)
        if saved.returncode == 0:
            assert rounds_in(read_back(ctx, data)) == 2
            break
        assert saved.returncode == -9, saved.stderr
        # The start that completes the save is cut short too, at one of its calls; the start
        # after it reads what an uninterrupted one reads.
        copy = data + "-start"
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(data, copy)
        read_back(ctx, copy, crash_at=n % 5 + 1)  # killed part-way, or done when it needs fewer calls
        after = rounds_in(read_back(ctx, copy))
        expected = rounds_in(read_back(ctx, data))
        assert after == expected, (n, after, expected)
        seen[expected] += 1
    else:
        raise AssertionError("a save point made more than %d calls" % MAX_CALLS)
    print("crashed at each of %d calls: %d left the previous save point, %d the new one" % (n - 1, seen[1], seen[2]))
    assert seen[1] and seen[2], seen
