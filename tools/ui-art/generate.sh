#!/bin/sh
# Regenerates the interface art and sounds of the authoring tree (assets/) with ImageMagick,
# sox and lame. The generated files are committed; run this only to change them.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets
UI=$ROOT/UI/Image
GAME=$ROOT/Game/Image
SOUND=$ROOT/Game/Sound
mkdir -p "$UI" "$GAME" "$SOUND"

# PNGs without time stamps, so that a rerun writes the same bytes.
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"

rounded() { # file w h radius fill stroke
  convert -size "$2x$3" xc:none -fill "$5" -stroke "$6" -strokewidth 4 \
    -draw "roundrectangle 2,2 $(($2-3)),$(($3-3)) $4,$4" $PNG "$1"
}
rounded "$UI/panel.png" 560 360 24 '#f3e2c0' '#7a5a33'
rounded "$UI/button.png" 200 80 18 '#d9902f' '#6b3f12'
rounded "$UI/button_blue.png" 200 80 18 '#3f7fc9' '#1d3d66'
# Tips float over the map and the pages: dark enough that nothing under them shows through.
rounded "$UI/tip_bg.png" 560 80 20 '#000000e0' '#f0c05a50'
rounded "$UI/topbar.png" 720 200 0 '#3b2a1a' '#22170c'
rounded "$UI/tabbar.png" 720 140 0 '#3b2a1a' '#22170c'
rounded "$UI/tab_select.png" 130 120 16 '#f0c05a80' '#f0c05a'
# Bars are stretched to any width (the loading bar to 600, the property bars to 90): plain
# vertical shading, so that no end cap or border is smeared by the stretch.
convert -size 120x16 gradient:'#0c0c0c'-'#2e2e2e' $PNG "$UI/bar_bg.png"
convert -size 120x16 gradient:'#8ee07e'-'#2d7a25' $PNG "$UI/bar_fill.png"
# The switches: a knob at the right end when on, at the left when off.
knob() { # file x
  convert "$1" -fill white -stroke '#00000040' -strokewidth 2 -draw "circle $2,28 $2,47" $PNG "$1"
}
rounded "$UI/buttonOpen.png" 120 56 28 '#56c24a' '#2d7a25'
knob "$UI/buttonOpen.png" 91
rounded "$UI/btnClose.png" 120 56 28 '#8a8a8a' '#4a4a4a'
knob "$UI/btnClose.png" 29
convert -size 120x120 xc:none -fill none -stroke '#f0c05a' -strokewidth 12 -draw 'arc 10,10 110,110 0,290' $PNG "$UI/loading_circle.png"
convert -size 720x1280 gradient:'#40577a'-'#1d2433' $PNG "$UI/loading_bg.png"
# The map area: grass blocks on a grid (21 x 27 blocks of 32 pixels would not fit; this is art only).
convert -size 40x40 xc:'#5f9e45' -fill '#6aab4f' -draw 'rectangle 0,0 19,19 rectangle 20,20 39,39' \
  -write mpr:tile +delete -size 720x900 tile:mpr:tile $PNG "$UI/map_bg.png"

# Icons, element pictures and props: emoji from an open icon set (see icons.txt).
"$(dirname "$0")/icons.sh"

# The world map's cells: frames of a child map not yet entered and entered, and its sides
# (open on the current child map, closed on one not yet entered, closed on one entered).
rounded "$UI/map001.png" 100 100 10 '#3a3a3a' '#1e1e1e'
rounded "$UI/map002.png" 100 100 10 '#c9a227' '#6b5310'
convert -size 60x10 xc:'#56c24a' $PNG "$UI/map008.png"
convert -size 60x10 xc:'#1e1e1e' $PNG "$UI/map009.png"
convert -size 60x10 xc:'#6b5310' $PNG "$UI/map010.png"

TMP=$(mktemp -d)
mp3() { # name sox-synth-args...
  name=$1; shift
  sox -R -n -r 44100 -c 2 -b 16 "$TMP/$name.wav" "$@"
  lame --quiet -b 96 "$TMP/$name.wav" "$SOUND/$name.mp3"
}
mp3 button synth 0.08 sine 1200 fade 0 0.08 0.06 vol 0.6
mp3 tap synth 0.12 square 600 fade 0 0.12 0.1 vol 0.4
mp3 reward synth 0.4 sine 880:1760 fade 0 0.4 0.3 vol 0.6
mp3 bgm_main synth 1 pluck C4 synth 1 pluck E4 synth 1 pluck G4 synth 1 pluck C5 repeat 1 vol 0.5
mp3 bgm_map synth 1 pluck A3 synth 1 pluck C4 synth 1 pluck E4 synth 1 pluck A4 repeat 1 vol 0.5
# The default music of a map and the sounds the game plays by name.
mp3 game_bg2 synth 1 pluck D4 synth 1 pluck F4 synth 1 pluck A4 synth 1 pluck D5 repeat 1 vol 0.5
mp3 get_gold synth 0.3 sine 1320:2640 fade 0 0.3 0.2 vol 0.6
mp3 tap_default synth 0.1 square 500 fade 0 0.1 0.08 vol 0.4
mp3 tap_monster_default synth 0.15 sawtooth 220 fade 0 0.15 0.12 vol 0.5
mp3 tap_collection_default synth 0.12 triangle 700 fade 0 0.12 0.1 vol 0.5
# The sounds of the sound table (Csv/SoundRes.csv: file name -> Game/Sound/<name>.mp3).
mp3 chop synth 0.15 brownnoise fade 0 0.15 0.12 vol 0.6
mp3 mine synth 0.12 square 900 fade 0 0.12 0.1 vol 0.4
mp3 harvest synth 0.25 pinknoise fade 0.05 0.25 0.15 vol 0.5
mp3 sword synth 0.2 whitenoise fade 0 0.2 0.18 vol 0.4
mp3 coin synth 0.2 sine 1760:2200 fade 0 0.2 0.15 vol 0.6
mp3 door synth 0.4 sine 120:80 fade 0 0.4 0.3 vol 0.7
mp3 chest synth 0.35 sine 660:1320 fade 0 0.35 0.25 vol 0.6
mp3 upgrade synth 0.6 sine 440:1760 fade 0 0.6 0.4 vol 0.6
rm -rf "$TMP"
sh "$(dirname "$0")/events.sh"
sh "$(dirname "$0")/services.sh"
sh "$(dirname "$0")/screens.sh"
sh "$(dirname "$0")/play.sh"
sh "$(dirname "$0")/elements.sh"
sh "$(dirname "$0")/feedback.sh"
sh "$(dirname "$0")/looks.sh"
sh "$(dirname "$0")/music.sh"
