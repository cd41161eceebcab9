"""tapmarch-lint as authors run it: its lines, its summary and its exit status."""
import os
import shutil
import subprocess


def lint(ctx, *args):
    binary = os.path.join(ctx.build_dir, "tools", "lint", "tapmarch-lint")
    return subprocess.run([binary, *args], capture_output=True, text=True, timeout=120)


def broken_tree(ctx):
    """A copy of the shipped tree with the overlapping-elements fixture laid over it."""
    root = os.path.join(ctx.tmp, "assets")
    shutil.copytree(os.path.join(ctx.source_dir, "assets"), root)
    shutil.copytree(os.path.join(ctx.source_dir, "tests", "fixtures", "lint", "grid"), root, dirs_exist_ok=True)
    return root


def test_an_error_is_one_line_and_fails_the_run(ctx):
    root = broken_tree(ctx)
    result = lint(ctx, "--assets-src", root)
    assert result.returncode == 1, result
    lines = result.stdout.splitlines()
    expected = ("Assets/Game/MapData/lint_grid.xml: error: the rectangle overlaps element a (first at cell 3, 4) "
                "(child map 1 / element b)")
    assert expected in lines, result.stdout
    summary = lines[-1]
    assert summary.startswith("tapmarch-lint: " + root + ": ") and " errors, " in summary, summary
    # The readers' own log lines are messages of the report, not noise on standard error.
    assert result.stderr == "", result.stderr
    findings = [line for line in lines[:-1] if not line.startswith("coverage: ")]
    for line in findings:
        assert ": error: " in line or ": warning: " in line, line
    # The coverage summary stands after the findings.
    coverage = lines[len(findings):-1]
    assert any(line.startswith("coverage: map lint_grid: ") for line in coverage), coverage
    assert any(line.startswith("coverage: event item kinds used: ") for line in coverage), coverage


def test_bad_arguments_and_a_tree_without_assets_are_refused(ctx):
    result = lint(ctx, "--bogus")
    assert result.returncode == 2 and "usage: tapmarch-lint" in result.stderr, result
    result = lint(ctx, "--assets-src", ctx.tmp)
    assert result.returncode == 2 and "holds no Assets/" in result.stderr, result
