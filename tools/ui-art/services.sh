#!/bin/sh
# Art of the simulated platform services' screens: the advertisement overlay and banner, and the
# store review overlay. Same palette and PNG options as generate.sh, which calls this last.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets
UI=$ROOT/UI/Image
FONT=${TAPMARCH_FONT:-$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')}
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"
mkdir -p "$UI"

# The advertisement: a dark full-screen backdrop, a poster of the made-up product, a countdown
# pill and a round close button.
convert -size 720x1280 gradient:'#101522'-'#05070c' $PNG "$UI/ad_backdrop.png"
convert -size 600x760 gradient:'#ffcf5a'-'#e0622c' \
  \( -size 600x760 xc:none -fill '#ffffff30' -draw 'circle 300,300 300,80' -fill '#ffffff20' -draw 'circle 470,600 470,520' \) \
  -composite -font "$FONT" -fill '#3b1f0a' -pointsize 64 -gravity north -annotate +0+110 '踏行果汁' \
  -pointsize 34 -annotate +0+210 '一口清爽  一路前行' \
  -fill '#ffffff' -stroke '#3b1f0a' -strokewidth 6 -draw 'roundrectangle 230,330 370,560 30,30' \
  -stroke none -fill '#e0622c' -draw 'rectangle 242,400 358,548' \
  -fill '#3b1f0a' -pointsize 30 -gravity south -annotate +0+70 '示例广告 · 本地测试网络' \
  \( +clone -alpha extract -fill black -colorize 100 -fill white -draw 'roundrectangle 0,0 599,759 36,36' \) \
  -alpha off -compose CopyOpacity -composite $PNG "$UI/ad_poster.png"
convert -size 220x64 xc:none -fill '#000000b0' -stroke '#ffffff80' -strokewidth 2 \
  -draw 'roundrectangle 1,1 218,62 31,31' $PNG "$UI/ad_pill.png"
convert -size 88x88 xc:none -fill '#000000c0' -stroke '#ffffff' -strokewidth 4 -draw 'circle 44,44 44,4' \
  -strokewidth 8 -draw 'line 28,28 60,60' -draw 'line 60,28 28,60' $PNG "$UI/ad_close.png"
# The banner strip (leaderboard proportions, stretched to the screen's width).
convert -size 728x90 gradient:'#3f7fc9'-'#1d3d66' -font "$FONT" -fill white -pointsize 34 -gravity center \
  -annotate +0+0 '踏行果汁 · 示例横幅广告' $PNG "$UI/ad_banner.png"

# The store review: a white card, a star and the store's badge.
convert -size 600x560 xc:none -fill '#fbfbfd' -stroke '#c8ccd6' -strokewidth 3 \
  -draw 'roundrectangle 2,2 597,557 28,28' $PNG "$UI/review_card.png"
convert -size 96x96 xc:none -fill white -stroke '#00000040' -strokewidth 2 \
  -draw 'polygon 48,4 60,36 94,36 66,56 77,90 48,70 19,90 30,56 2,36 36,36' $PNG "$UI/review_star.png"
convert -size 96x96 xc:none -fill '#2d9d5b' -draw 'roundrectangle 0,0 95,95 22,22' \
  -fill white -draw 'polygon 34,24 34,72 74,48' $PNG "$UI/review_store.png"
