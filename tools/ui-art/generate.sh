#!/bin/sh
# Regenerates the interface art and sounds of the authoring tree (assets/) with ImageMagick,
# sox and lame. The generated files are committed; run this only to change them.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets
UI=$ROOT/UI/Image
GAME=$ROOT/Game/Image
SOUND=$ROOT/Game/Sound
FONT=${TAPMARCH_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
mkdir -p "$UI" "$GAME" "$SOUND"

# PNGs without time stamps, so that a rerun writes the same bytes.
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"

rounded() { # file w h radius fill stroke
  convert -size "$2x$3" xc:none -fill "$5" -stroke "$6" -strokewidth 4 \
    -draw "roundrectangle 2,2 $(($2-3)),$(($3-3)) $4,$4" $PNG "$1"
}
icon() { # file colour glyph
  convert -size 64x64 xc:none -fill "$2" -stroke '#2b1d0e' -strokewidth 3 -draw 'circle 32,32 32,3' \
    -font "$FONT" -pointsize 30 -fill white -stroke none -gravity center -annotate +0+1 "$3" $PNG "$1"
}

rounded "$UI/panel.png" 560 360 24 '#f3e2c0' '#7a5a33'
rounded "$UI/button.png" 200 80 18 '#d9902f' '#6b3f12'
rounded "$UI/button_blue.png" 200 80 18 '#3f7fc9' '#1d3d66'
rounded "$UI/tip_bg.png" 560 80 20 '#000000b0' '#00000000'
rounded "$UI/topbar.png" 720 200 0 '#3b2a1a' '#22170c'
rounded "$UI/tabbar.png" 720 140 0 '#3b2a1a' '#22170c'
rounded "$UI/tab_select.png" 130 120 16 '#f0c05a80' '#f0c05a'
rounded "$UI/bar_bg.png" 120 16 6 '#1a1a1a' '#000000'
rounded "$UI/bar_fill.png" 120 16 6 '#56c24a' '#2d7a25'
rounded "$UI/buttonOpen.png" 120 56 28 '#56c24a' '#2d7a25'
rounded "$UI/btnClose.png" 120 56 28 '#8a8a8a' '#4a4a4a'
convert -size 120x120 xc:none -fill none -stroke '#f0c05a' -strokewidth 12 -draw 'arc 10,10 110,110 0,290' $PNG "$UI/loading_circle.png"
convert -size 720x1280 gradient:'#40577a'-'#1d2433' $PNG "$UI/loading_bg.png"
# The map area: grass blocks on a grid (21 x 27 blocks of 32 pixels would not fit; this is art only).
convert -size 40x40 xc:'#5f9e45' -fill '#6aab4f' -draw 'rectangle 0,0 19,19 rectangle 20,20 39,39' \
  -write mpr:tile +delete -size 720x900 tile:mpr:tile $PNG "$UI/map_bg.png"

icon "$UI/icon_gold.png" '#d4a017' 金
icon "$UI/icon_diamond.png" '#3fb6d9' 钻
icon "$UI/icon_hp.png" '#c0392b' 兵
icon "$UI/icon_attack.png" '#e67e22' 攻
icon "$UI/icon_defense.png" '#2980b9' 防
icon "$UI/icon_workman.png" '#8e6e53' 工
icon "$UI/icon_people.png" '#27ae60' 人
icon "$UI/icon_level.png" '#8e44ad' 级
icon "$UI/tab_city.png" '#b5651d' 城
icon "$UI/tab_bag.png" '#7f8c8d' 包
icon "$UI/tab_shop.png" '#16a085' 商
icon "$UI/tab_map.png" '#2c3e50' 图
icon "$UI/tab_settings.png" '#555555' 设
icon "$UI/tab_hero.png" '#a0522d' 英

# The property icons named by the player property table.
icon "$UI/icon.png" '#d4a017' 金
icon "$UI/img_hp.png" '#c0392b' 兵
icon "$UI/img_attack.png" '#e67e22' 武
icon "$UI/img_defense.png" '#2980b9' 防
icon "$UI/img_work.png" '#8e6e53' 工
icon "$UI/img_food.png" '#c9a227' 粮
icon "$UI/img_wood.png" '#8b5a2b' 木
icon "$UI/img_stone.png" '#7f8c8d' 石
icon "$UI/img_iron.png" '#34495e' 铁
icon "$UI/icon_reply.png" '#27ae60' 人
icon "$UI/img_exp.png" '#8e44ad' 经

icon "$GAME/gold.png" '#d4a017' 金
icon "$GAME/diamond.png" '#3fb6d9' 钻
icon "$GAME/food.png" '#c9a227' 粮
icon "$GAME/wood.png" '#8b5a2b' 木
icon "$GAME/stone.png" '#7f8c8d' 石
icon "$GAME/iron.png" '#34495e' 铁
icon "$GAME/hp.png" '#c0392b' 兵
icon "$GAME/attack.png" '#e67e22' 攻
icon "$GAME/defense.png" '#2980b9' 防
icon "$GAME/workman.png" '#8e6e53' 工
icon "$GAME/people.png" '#27ae60' 人
icon "$GAME/prestige.png" '#8e44ad' 威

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
rm -rf "$TMP"
