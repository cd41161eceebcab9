#!/bin/sh
# Renders the icons and map tiles listed in icons.txt from the Fluent Emoji Flat set
# (@iconify-json/fluent-emoji-flat on npm, MIT; licence in assets/ICONS-LICENSE.txt).
# Needs the network (npm) and rsvg-convert; the PNGs are committed, so building does not.
set -eu
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)/assets/Assets
LIST=$HERE/icons.txt
# A fixed release, so that a rerun draws the same pictures.
SET_VERSION=1.2.6

# PNGs without time stamps, so that a rerun writes the same bytes.
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"

if ! command -v rsvg-convert >/dev/null 2>&1; then
  if [ "$(id -u)" = 0 ]; then SUDO=; else SUDO=sudo; fi
  $SUDO apt-get install -y librsvg2-bin || { $SUDO apt-get update && $SUDO apt-get install -y librsvg2-bin; }
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
npm install --prefix "$WORK" --no-save --no-audit --no-fund --loglevel=error \
  "@iconify-json/fluent-emoji-flat@$SET_VERSION" >/dev/null

# One standalone SVG per icon name of the list; a name the set lacks stops the run.
mkdir "$WORK/svg"
node - "$WORK/node_modules/@iconify-json/fluent-emoji-flat/icons.json" "$LIST" "$WORK/svg" <<'EOF'
const fs = require("fs");
const [setFile, listFile, outDir] = process.argv.slice(2);
const set = JSON.parse(fs.readFileSync(setFile, "utf8"));
const names = fs.readFileSync(listFile, "utf8").split("\n")
  .map((line) => line.trim().split(/\s+/))
  .filter((fields) => fields[0] && !fields[0].startsWith("#"))
  .map((fields) => fields[1]);
for (const name of new Set(names)) {
  const icon = set.icons[name];
  if (!icon) {
    const alias = set.aliases && set.aliases[name];
    throw new Error(`no icon "${name}" in the set` + (alias ? ` (an alias of "${alias.parent}": use that)` : ""));
  }
  const left = icon.left ?? set.left ?? 0, top = icon.top ?? set.top ?? 0;
  const width = icon.width ?? set.width ?? 16, height = icon.height ?? set.height ?? 16;
  fs.writeFileSync(`${outDir}/${name}.svg`,
    `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}" ` +
    `viewBox="${left} ${top} ${width} ${height}">${icon.body}</svg>\n`);
}
EOF

# An icon fills its square; a tile is the emoji on a soft rounded background of its colour.
grep -v '^[[:space:]]*\(#\|$\)' "$LIST" | while read -r file name size colour; do
  out=$ROOT/$file
  mkdir -p "$(dirname "$out")"
  if [ -z "${colour:-}" ]; then
    rsvg-convert -w "$size" -h "$size" "$WORK/svg/$name.svg" | convert png:- $PNG "$out"
  else
    inner=$((size * 3 / 4))
    rsvg-convert -w "$inner" -h "$inner" "$WORK/svg/$name.svg" -o "$WORK/emoji.png"
    convert -size "${size}x$size" xc:none -fill "${colour}d8" -stroke '#7a5a33b0' -strokewidth 3 \
      -draw "roundrectangle 2,2 $((size - 3)),$((size - 3)) 18,18" \
      "$WORK/emoji.png" -gravity center -composite $PNG "$out"
  fi
done
