"""Writes every character the game can show: printable ASCII, common CJK punctuation, and each
non-ASCII character of the content (assets/) and of the code's own texts (src/)."""
import pathlib
import sys

root, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
chars = {chr(c) for c in range(0x20, 0x7F)}
chars.update("，。！？、：；“”‘’（）《》【】…—·％＋－×÷￥")
for folder, patterns in (("assets", ("*.prefab", "*.xml", "*.csv")), ("src", ("*.cpp", "*.h"))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            chars.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F and c.isprintable())
out.parent.mkdir(parents=True, exist_ok=True)
out.write_text("".join(sorted(chars)), encoding="utf-8")
print("font_chars: %d characters" % len(chars))
