#!/bin/sh
# The art of the event widgets (talk, choice, prop offering, narration, speech bubble), in the
# palette of generate.sh. Called by generate.sh; the PNGs are committed.
set -eu
UI=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/UI/Image
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"
mkdir -p "$UI"

framed() { # file w h radius fill border inner-line
  convert -size "$2x$3" xc:none \
    -fill "$5" -stroke "$6" -strokewidth 6 -draw "roundrectangle 3,3 $(($2-4)),$(($3-4)) $4,$4" \
    -fill none -stroke "$7" -strokewidth 2 -draw "roundrectangle 14,14 $(($2-15)),$(($3-15)) $(($4-8)),$(($4-8))" \
    $PNG "$1"
}

framed "$UI/talk_panel.png" 680 300 26 '#f6e7c8' '#6b4a26' '#c9a56b'
framed "$UI/choice_panel.png" 640 820 30 '#f6e7c8' '#6b4a26' '#c9a56b'
framed "$UI/prop_slot.png" 140 170 18 '#ead6ac' '#8a6a3a' '#f8ecd2'
convert -size 240x64 xc:none -fill '#7a4a22' -stroke '#3b2410' -strokewidth 4 -draw 'roundrectangle 2,2 237,61 16,16' $PNG "$UI/talk_name.png"
convert -size 560x90 xc:none -fill '#d9902f' -stroke '#6b3f12' -strokewidth 4 -draw 'roundrectangle 2,2 557,87 22,22' \
  -fill '#ffffff30' -stroke none -draw 'roundrectangle 10,8 549,40 16,16' $PNG "$UI/option_button.png"
convert -size 140x170 xc:none -fill none -stroke '#f5b400' -strokewidth 7 -draw 'roundrectangle 4,4 135,165 18,18' $PNG "$UI/prop_slot_select.png"
convert -size 720x1280 gradient:'#000000e6'-'#1a1d33e6' $PNG "$UI/aside_bg.png"
# The bubble with its tail pointing down at the speaker.
convert -size 320x110 xc:none -fill white -stroke '#6b4a26' -strokewidth 4 \
  -draw 'roundrectangle 3,3 316,88 22,22' -draw 'polygon 145,86 175,86 160,106' \
  -stroke none -draw 'rectangle 148,82 172,88' $PNG "$UI/bubble.png"
