#!/bin/sh
# The art of the main scene's screens: tab pages, dialog frames, slots, rows, the world map's
# markers and the warehouse's animation sheet. Called by generate.sh; same bytes on every run.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets
UI=$ROOT/UI/Image
FONT=${TAPMARCH_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"
mkdir -p "$UI"

frame() { # file w h radius fill stroke strokewidth
  convert -size "$2x$3" xc:none -fill "$5" -stroke "$6" -strokewidth "$7" \
    -draw "roundrectangle $7,$7 $(($2-$7-1)),$(($3-$7-1)) $4,$4" $PNG "$1"
}

# Tab pages and dialogs: parchment with a wooden border and a faint inner line.
page() { # file w h
  convert -size "$2x$3" xc:none \
    -fill '#6b4a26' -draw "roundrectangle 0,0 $(($2-1)),$(($3-1)) 28,28" \
    -fill '#f3e2c0' -draw "roundrectangle 10,10 $(($2-11)),$(($3-11)) 22,22" \
    -fill none -stroke '#c9a77a' -strokewidth 2 -draw "roundrectangle 20,20 $(($2-21)),$(($3-21)) 16,16" \
    $PNG "$1"
}
page "$UI/page_bg.png" 720 900
page "$UI/dialog_bg.png" 640 860
# Title ribbon of pages and dialogs.
convert -size 360x70 xc:none -fill '#8e3b2a' -stroke '#4a1a10' -strokewidth 3 \
  -draw 'polygon 2,8 358,8 340,35 358,62 2,62 20,35' $PNG "$UI/title_ribbon.png"

# Slots, rows and the selection frame.
frame "$UI/slot_bg.png" 104 104 14 '#e0c89a' '#8a6a3f' 3
frame "$UI/slot_select.png" 112 112 16 none '#f0a020' 6
frame "$UI/row_bg.png" 620 110 16 '#ead3a6' '#9a7a4a' 3
frame "$UI/info_bg.png" 640 200 18 '#e6cf9f' '#8a6a3f' 3
frame "$UI/count_bg.png" 60 30 12 '#3b2a1acc' none 1
frame "$UI/btn_green.png" 200 80 18 '#4caf50' '#1f5e22' 4
convert -size 64x64 xc:none -fill '#c0392b' -stroke '#5a120c' -strokewidth 4 -draw 'circle 32,32 32,4' \
  -stroke white -strokewidth 7 -draw 'line 21,21 43,43' -draw 'line 43,21 21,43' $PNG "$UI/btn_close_x.png"

# The world map: its board and the current-position marker.
frame "$UI/map_board.png" 640 540 18 '#2a3b2a' '#6b4a26' 6
convert -size 48x64 xc:none -fill '#e74c3c' -stroke '#5a120c' -strokewidth 3 \
  -draw 'path "M 24,62 L 6,30 A 18,18 0 1,1 42,30 Z"' -fill white -stroke none -draw 'circle 24,24 24,15' \
  $PNG "$UI/map_self.png"

# The warehouse animation: eight 200 x 200 cells in a row; 0-3 producing (smoke rises), 4 idle,
# 5-7 collecting (coins jump out). docs: Assets/UI/Anim/warehouse.xml names the clips.
TMP=$(mktemp -d)
barn() { # file
  convert -size 200x200 xc:none \
    -fill '#8b5a2b' -stroke '#3b2110' -strokewidth 4 -draw 'rectangle 40,90 160,180' \
    -fill '#a0392b' -draw 'polygon 28,96 100,36 172,96' \
    -fill '#5a3a1a' -draw 'rectangle 82,120 118,180' \
    -stroke '#d9b27a' -strokewidth 3 -draw 'line 82,120 118,180' -draw 'line 118,120 82,180' \
    -stroke '#3b2110' -fill '#6e6e6e' -strokewidth 3 -draw 'rectangle 130,40 146,80' \
    -fill '#5f9e45' -stroke none -draw 'rectangle 10,180 190,196' "$1"
}
barn "$TMP/base.png"
for i in 0 1 2 3; do
  y=$((34 - i * 8)); r=$((7 + i * 2)); a=$((90 - i * 18))
  convert "$TMP/base.png" -fill "#dcdcdc$(printf '%02x' $((a * 255 / 100)))" -stroke none \
    -draw "circle 138,$y 138,$((y - r))" -draw "circle $((150 + i * 3)),$((y - 14)) $((150 + i * 3)),$((y - 14 - r / 2))" \
    "$TMP/c$i.png"
done
cp "$TMP/base.png" "$TMP/c4.png"
for i in 5 6 7; do
  k=$((i - 4)); y=$((110 - k * 22))
  convert "$TMP/base.png" -fill '#f1c40f' -stroke '#8a6d0a' -strokewidth 3 \
    -draw "circle $((70 - k * 8)),$y $((70 - k * 8)),$((y - 11))" -draw "circle 100,$((y - 16)) 100,$((y - 27))" \
    -draw "circle $((130 + k * 8)),$y $((130 + k * 8)),$((y - 11))" "$TMP/c$i.png"
done
convert "$TMP/c0.png" "$TMP/c1.png" "$TMP/c2.png" "$TMP/c3.png" "$TMP/c4.png" "$TMP/c5.png" "$TMP/c6.png" "$TMP/c7.png" \
  +append $PNG "$UI/warehouse_anim.png"
rm -rf "$TMP"
