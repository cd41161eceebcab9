#!/bin/sh
# The art of the player feedback pieces: the advertising spot's offer panel and the look of an
# element in its cool-down (a dark veil and a time badge with a clock). Same palette and PNG
# options as generate.sh, which calls this; same bytes on every run.
set -eu
UI=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/UI/Image
PNG="-define png:exclude-chunks=date,time +set date:create +set date:modify"
mkdir -p "$UI"

# The offer: parchment in a wooden border, a band in the advertising spot's purple and gold
# across its top (the spot's frame colours, elem_ad.png).
convert -size 560x520 xc:none \
  -fill '#6b4a26' -draw 'roundrectangle 0,0 559,519 28,28' \
  -fill '#f3e2c0' -draw 'roundrectangle 10,10 549,509 22,22' \
  -fill '#3a2358' -draw 'roundrectangle 10,10 549,126 22,22' -draw 'rectangle 10,100 549,126' \
  -fill '#f0c05a' -draw 'rectangle 10,126 549,131' \
  -fill none -stroke '#c9a77a' -strokewidth 2 -draw 'roundrectangle 20,140 539,499 16,16' \
  $PNG "$UI/ad_offer_panel.png"

# The cool-down: a veil that dims the element (stretched over it) and the badge of its time.
convert -size 120x120 xc:none -fill '#10152299' -draw 'roundrectangle 0,0 119,119 18,18' $PNG "$UI/cooldown_veil.png"
convert -size 140x36 xc:none -fill '#1e1e2ee0' -stroke '#f0c05a' -strokewidth 2 -draw 'roundrectangle 1,1 138,34 17,17' \
  -fill '#f3e2c0' -stroke '#f0c05a' -strokewidth 2 -draw 'circle 18,18 18,6' \
  -stroke '#3b2a1a' -strokewidth 2 -draw 'line 18,18 18,10' -draw 'line 18,18 24,18' $PNG "$UI/cooldown_badge.png"
