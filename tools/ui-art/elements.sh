#!/bin/sh
# The frames of the map's element views (one per kind, so that a player tells them apart at a
# glance), their bars and label plates. Called by generate.sh; same bytes on every run.
set -eu
UI=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/UI/Image
mkdir -p "$UI"
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"

frame() { # file fill stroke [extra draw]
  convert -size 120x120 xc:none -fill "$2" -stroke "$3" -strokewidth 5 \
    -draw 'roundrectangle 3,3 116,116 18,18' ${4:+-draw "$4"} $PNG "$1"
}
frame "$UI/elem_monster.png" '#5a2323d0' '#e05a4a'
frame "$UI/elem_collection.png" '#3d5a26d0' '#9bd46a'
frame "$UI/elem_produce.png" '#5a4426d0' '#e0b060'
# A stall: an awning of stripes over the frame.
convert -size 120x120 xc:none -fill '#4a3a5ad0' -stroke '#c9a0f0' -strokewidth 5 -draw 'roundrectangle 3,3 116,116 18,18' \
  -stroke none -fill '#e05a4a' -draw 'rectangle 8,6 31,24 rectangle 56,6 79,24 rectangle 104,6 112,24' \
  -fill '#f3e2c0' -draw 'rectangle 32,6 55,24 rectangle 80,6 103,24' $PNG "$UI/elem_product.png"
frame "$UI/elem_npc.png" '#23405ad0' '#6ab0e0'
# A passage: a dashed road frame.
convert -size 120x120 xc:none -fill '#6e5a3ab0' -stroke '#f3e2c0' -strokewidth 5 -draw 'stroke-dasharray 12 8 roundrectangle 3,3 116,116 18,18' \
  $PNG "$UI/elem_move.png"
frame "$UI/elem_ad.png" '#3a2358d0' '#f0c05a'
frame "$UI/elem_empty.png" '#4a4a40b0' '#c8c0a0'
# Plates behind the texts and the fills of the bars (stretched to any width).
convert -size 120x28 xc:none -fill '#000000a0' -stroke none -draw 'roundrectangle 0,0 119,27 10,10' $PNG "$UI/elem_label.png"
convert -size 120x16 gradient:'#ff7b6b'-'#a01e1e' $PNG "$UI/elem_hp_fill.png"
convert -size 120x16 gradient:'#fff3b0'-'#e0b040' $PNG "$UI/elem_hp_trail.png"
convert -size 120x16 gradient:'#b8f08a'-'#3d7a25' $PNG "$UI/elem_work_fill.png"
# The mark of an advertising spot: a small screen with a play triangle.
convert -size 48x40 xc:none -fill '#1e1e2e' -stroke '#f0c05a' -strokewidth 3 -draw 'roundrectangle 2,2 45,33 6,6' \
  -stroke none -fill '#f0c05a' -draw 'polygon 19,10 19,26 32,18' -fill '#f0c05a' -draw 'rectangle 16,35 31,38' $PNG "$UI/elem_ad_mark.png"
