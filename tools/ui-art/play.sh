#!/bin/sh
# The map screen's art (the ground and fillers are in looks.sh): the plain element frame, the curtain
# panels, the buff badge, the map-name plate and the sheets of the touch, hit and work effects.
# Called by generate.sh; same bytes on every run.
set -eu
UI=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/UI/Image
mkdir -p "$UI"
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"

# The frame of an element whose kind brings no view of its own.
convert -size 120x120 xc:none -fill '#2f4a5ad0' -stroke '#a8d0e8' -strokewidth 5 -draw 'roundrectangle 3,3 116,116 18,18' \
  $PNG "$UI/play_element.png"
# A curtain panel; two of them meet in the middle.
convert -size 360x900 gradient:'#7a4b26'-'#4a2c14' -fill none -stroke '#2e1a0a' -strokewidth 6 -draw 'rectangle 3,3 356,896' \
  -stroke '#9a6a3a' -strokewidth 2 -draw 'line 60,0 60,900 line 180,0 180,900 line 300,0 300,900' $PNG "$UI/play_curtain.png"
# The medallion that turns on the closed curtain: a gold disc with a star.
convert -size 120x120 xc:none -fill '#d9a030' -stroke '#7a5212' -strokewidth 5 -draw 'circle 60,60 60,6' \
  -fill '#f7df8a' -stroke '#b07a1e' -strokewidth 2 -draw 'polygon 60,22 69,48 97,48 74,64 83,92 60,75 37,92 46,64 23,48 51,48' \
  $PNG "$UI/play_medallion.png"
# The buff badge and the map-name plate.
convert -size 150x56 xc:none -fill '#1e3a5cd8' -stroke '#f0c05a' -strokewidth 3 -draw 'roundrectangle 2,2 147,53 14,14' $PNG "$UI/play_buff.png"
convert -size 320x56 xc:none -fill '#000000a0' -stroke '#f0c05a' -strokewidth 2 -draw 'roundrectangle 1,1 318,54 20,20' $PNG "$UI/play_nameplate.png"

# Effect sheets: eight 64 x 64 frames in a row.
sheet() { # file frame-command (gets the frame index in $i)
  out=$1; shift
  frames=""
  tmp=$(mktemp -d)
  i=0
  while [ $i -lt 8 ]; do
    eval "$@" "$tmp/f$i.png"
    frames="$frames $tmp/f$i.png"
    i=$((i + 1))
  done
  # shellcheck disable=SC2086
  convert $frames +append $PNG "$out"
  rm -rf "$tmp"
}
# A touch: a white ring that widens and fades.
sheet "$UI/play_fx_touch.png" 'convert -size 64x64 xc:none -fill none -stroke "rgba(255,255,255,$(echo "1 - $i / 8" | bc -l))" -strokewidth 4 -draw "circle 32,32 32,$((28 - i * 3))"'
# A blow on a monster: a red-orange star burst that grows.
sheet "$UI/play_fx_hit.png" 'convert -size 64x64 xc:none -fill "rgba(255,$((120 + i * 10)),60,$(echo "1 - $i / 9" | bc -l))" -draw "polygon 32,$((20 - i * 2)) $((36 + i)),28 $((46 + i * 2)),32 $((36 + i)),36 32,$((44 + i * 2)) $((28 - i)),36 $((18 - i * 2)),32 $((28 - i)),28"'
# Wood chips flying (famu) and sparks of stone (wakuang).
sheet "$UI/play_fx_chop.png" 'convert -size 64x64 xc:none -fill "#c8914a" -draw "rectangle $((30 - i * 3)),$((30 - i * 2)) $((36 - i * 3)),$((34 - i * 2)) rectangle $((30 + i * 3)),$((28 - i * 3)) $((36 + i * 3)),$((32 - i * 3)) rectangle $((28 + i)),$((34 + i * 3)) $((34 + i)),$((38 + i * 3))"'
sheet "$UI/play_fx_mine.png" 'convert -size 64x64 xc:none -fill "#ffe680" -draw "circle $((32 - i * 3)),$((32 - i * 2)) $((34 - i * 3)),$((32 - i * 2)) circle $((32 + i * 3)),$((32 - i * 3)) $((34 + i * 3)),$((32 - i * 3)) circle $((32 + i)),$((32 + i * 3)) $((34 + i)),$((32 + i * 3))"'
