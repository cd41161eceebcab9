#!/bin/sh
# The looks of the regions (Csv/MapLook.csv): for each, a ground tile that repeats seamlessly
# under the child map's grid, and the filler pieces that blocked cells and filler blocks are tiled
# from. Called by generate.sh; seeded, so every run writes the same bytes.
#
# look_<look>_ground.png: 256 x 256, repeated whole.
# look_<look>_filler.png: 160 x 160 with a 16 pixel border (the template's border="16"): the
#   128 x 128 centre repeats over a whole mass of blocks as one tiling; the border is the rim
#   drawn where the mass meets the open ground (corners once, edges repeated along the sides).
#   The centre continues across its repeats and the rim along its length; the rim is opaque
#   over all 16 pixels, so it meets any part of the centre.
set -eu
UI=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/UI/Image
mkdir -p "$UI"
# Opaque 8-bit RGB without time stamps: opaque tiles are copied without blending.
PNG="-depth 8 -alpha off -define png:exclude-chunks=date,time +set date:create +set date:modify"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# scatter SEED COUNT PERIOD BODY: draw primitives for COUNT items at seeded places in a square of
# PERIOD pixels, each also drawn one period away in every direction so that the square tiles.
# BODY is awk that prints one primitive from the item's place X, Y and its random numbers a, b, c
# in [0, 1). The same seed gives the same places, so layers (shadow, body, light) line up.
scatter() {
  awk -v seed="$1" -v n="$2" -v p="$3" "
    function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
    BEGIN {
      for (i = 0; i < n; i++) {
        x = rnd() * p; y = rnd() * p; a = rnd(); b = rnd(); c = rnd()
        for (dx = -p; dx <= p; dx += p) for (dy = -p; dy <= p; dy += p) { X = x + dx; Y = y + dy; $4 }
      }
    }"
}

# noise FILE SIZE SEED BLUR DARK LIGHT: a seamless field of soft patches between two colours.
noise() {
  convert -size "$2x$2" xc:gray50 -seed "$3" +noise Random -virtual-pixel tile -blur "0x$4" -colorspace Gray \
    -auto-level +level-colors "$5","$6" -depth 8 "$1"
}

# mottle FILE SIZE SEED DARK LIGHT: broad patches with a fine grain over them.
mottle() {
  noise "$TMP/broad.png" "$2" "$3" 14 "$4" "$5"
  noise "$TMP/grain.png" "$2" "$(($3 + 1))" 1.2 gray44 gray56
  convert "$TMP/broad.png" "$TMP/grain.png" -compose overlay -composite -depth 8 "$1"
}

# framed CENTRE OUT RIM...: the filler sprite: the centre in the middle, then the rim drawn over
# the border (draw arguments; a stroke of width 32 along the sprite's edge paints all 16 pixels).
framed() {
  centre=$1 out=$2
  shift 2
  # The centre goes on again last, so that no stroke of the rim spills into it.
  convert -size 384x384 "tile:$centre" -crop 160x160+112+112 +repage "$@" "$centre" -geometry +16+16 -composite $PNG "$out"
}
# Primitives used below (awk bodies).
CIRCLE='printf "circle %.1f,%.1f %.1f,%.1f ", X, Y, X + R, Y'
BLOB() { # dx dy radius-expression: a circle offset from the item's place
  echo "R = $3; printf \"circle %.1f,%.1f %.1f,%.1f \", X + $1, Y + $2, X + $1 + R, Y + $2"
}
# The edge marks of a border: one every 16 pixels along all four sides, so that they continue
# across the repeats of the edges (128 is a multiple of 16). BODY prints from P (the position
# along the side) and the side's fixed coordinate.
edge_marks() { # body-for-top-and-bottom body-for-left-and-right
  awk "BEGIN { for (P = 0; P < 160; P += 16) { for (S = 0; S < 2; S++) { E = S ? 159 : 0; $1; $2 } } }"
}

# --- village: a grass field with tufts and flowers; the filler a hedge of trees.
mottle "$TMP/g.png" 256 11 '#538039' '#7aaa4e'
convert "$TMP/g.png" \
  -fill '#4a7a30' -draw "$(scatter 21 70 256 'printf "line %.1f,%.1f %.1f,%.1f line %.1f,%.1f %.1f,%.1f ", X, Y, X - 3, Y - 6, X + 2, Y, X + 4, Y - 5')" \
  -fill '#95c266' -draw "$(scatter 22 40 256 'printf "line %.1f,%.1f %.1f,%.1f ", X, Y, X + 2, Y - 6')" \
  -stroke none -fill '#f4d94e' -draw "$(scatter 23 14 256 'R = 2.2; '"$CIRCLE")" \
  -fill '#fbf6e9' -draw "$(scatter 24 12 256 'R = 2; '"$CIRCLE")" \
  -fill '#8c8a7a' -draw "$(scatter 25 6 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 3 + a * 2, 2 + b')" \
  $PNG "$UI/look_village_ground.png"
# Tree crowns over a dark forest floor: shadow, crown, light, in that order for every tree.
convert -size 128x128 xc:'#243e1c' \
  -fill '#1a2e14' -draw "$(scatter 31 17 128 "$(BLOB 3 4 '14 + a * 9')")" \
  -fill '#2f5a25' -draw "$(scatter 31 17 128 "$(BLOB 0 0 '14 + a * 9')")" \
  -fill '#3f7330' -draw "$(scatter 31 17 128 "$(BLOB -3 -3 '9 + a * 6')")" \
  -fill '#5a9140' -draw "$(scatter 31 17 128 "$(BLOB -6 -6 '4 + a * 3')")" \
  -depth 8 "$TMP/hedge.png"
# The hedge's rim: a row of round bushes in its shade.
framed "$TMP/hedge.png" "$UI/look_village_filler.png" \
  -fill none -stroke '#1c3316' -strokewidth 32 -draw 'rectangle 0,0 159,159' \
  -stroke none -fill '#2f5a25' \
  -draw "$(edge_marks 'printf "circle %d,%d %d,%d ", P + 8, S ? 151 : 8, P + 15, S ? 151 : 8' \
                      'printf "circle %d,%d %d,%d ", S ? 151 : 8, P + 8, S ? 158 : 15, P + 8')" \
  -fill '#4f8a38' \
  -draw "$(edge_marks 'printf "circle %d,%d %d,%d ", P + 6, S ? 149 : 6, P + 9, S ? 149 : 6' \
                      'printf "circle %d,%d %d,%d ", S ? 149 : 6, P + 6, S ? 152 : 9, P + 6')" \
  -fill none -stroke '#0f1e0b' -strokewidth 2 -draw 'rectangle 1,1 158,158'

# --- city: paved flagstones in courses; the filler the roofs of the city inside its walls.
noise "$TMP/c.png" 256 41 10 '#a89c86' '#c7bca5'
convert "$TMP/c.png" -fill none -stroke '#7d715f' -strokewidth 2 \
  -draw "$(awk 'BEGIN { for (r = 0; r < 8; r++) { y = r * 32; printf "line 0,%d 256,%d ", y, y;
      for (k = 0; k < 5; k++) { x = k * 64 + (r % 2) * 32; printf "line %d,%d %d,%d ", x % 256, y, x % 256, y + 32 } } }')" \
  -stroke '#968a76' -strokewidth 1 -draw "$(scatter 42 10 256 'printf "line %.1f,%.1f %.1f,%.1f ", X, Y, X + 5 + a * 6, Y + 3 - b * 6')" \
  -stroke none -fill '#7f8f5a' -draw "$(scatter 43 8 256 'R = 1.5 + a; '"$CIRCLE")" \
  $PNG "$UI/look_city_ground.png"
# Inside the walls, the city's roofs seen from above: houses of 60 x 60 in staggered rows, each
# a shade of grey (one in four temple red), with faint channels of tiles, a ridge and dark alleys
# between them: quiet enough that the elements stand out over them.
awk -v seed=51 'function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
  function house(x, y, shade) {
    printf "-fill \"%s\" -draw \"rectangle %d,%d %d,%d\"\n", shade, x + 2, y + 2, x + 61, y + 61
    printf "-fill \"#0000001c\" -draw \""
    for (i = 0; i < 5; i++) printf "rectangle %d,%d %d,%d ", x + 7 + i * 12, y + 4, x + 9 + i * 12, y + 59
    printf "\"\n-fill \"#ffffff12\" -draw \""
    for (i = 0; i < 5; i++) printf "rectangle %d,%d %d,%d ", x + 5 + i * 12, y + 4, x + 5 + i * 12, y + 59
    printf "\"\n-fill \"#2b2f36\" -draw \"rectangle %d,%d %d,%d rectangle %d,%d %d,%d rectangle %d,%d %d,%d\"\n",
      x + 2, y + 29, x + 61, y + 34, x + 2, y + 2, x + 61, y + 4, x + 2, y + 59, x + 61, y + 61
  }
  BEGIN { split("#5d6470 #4f5866 #68727f #7a4034", shade, " ");
    for (r = 0; r < 2; r++) for (k = 0; k < 2; k++) { x = k * 64 + (r % 2) * 32; y = r * 64;
      c = shade[k == 1 && r == 0 ? 4 : int(rnd() * 3) + 1]; house(x, y, c); if (r % 2) house(x - 128, y, c) } }' \
  > "$TMP/roofs.txt"
eval "convert -size 128x128 xc:'#3a332c' $(tr '\n' ' ' < "$TMP/roofs.txt") -alpha off -depth 8 '$TMP/bricks.png'"
# The wall's rim: the coping of its battlement, merlons and crenels, and its shadow.
framed "$TMP/bricks.png" "$UI/look_city_filler.png" \
  -fill none -stroke '#ad9f88' -strokewidth 32 -draw 'rectangle 0,0 159,159' \
  -stroke '#6e6253' -strokewidth 4 -draw 'rectangle 14,14 145,145' \
  -stroke none -fill '#4a3f33' \
  -draw "$(edge_marks 'printf "rectangle %d,%d %d,%d ", P + 4, S ? 151 : 2, P + 11, S ? 157 : 8' \
                      'printf "rectangle %d,%d %d,%d ", S ? 151 : 2, P + 4, S ? 157 : 8, P + 11')" \
  -fill none -stroke '#3a3027' -strokewidth 2 -draw 'rectangle 1,1 158,158'

# --- mountain: stony earth with pebbles; the filler a wall of rock.
mottle "$TMP/m.png" 256 61 '#7a6a56' '#a39276'
convert "$TMP/m.png" \
  -fill '#5e5446' -draw "$(scatter 62 26 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X + 1, Y + 1.5, 3 + a * 4, 2 + b * 3')" \
  -fill '#b4a88f' -draw "$(scatter 62 26 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 3 + a * 4, 2 + b * 3')" \
  -fill none -stroke '#66594a' -strokewidth 1 -draw "$(scatter 63 8 256 'printf "polyline %.1f,%.1f %.1f,%.1f %.1f,%.1f ", X, Y, X + 6, Y + 4 * a, X + 12, Y - 3 * b')" \
  -stroke '#8f8a4a' -draw "$(scatter 64 12 256 'printf "line %.1f,%.1f %.1f,%.1f ", X, Y, X - 2, Y - 5')" \
  $PNG "$UI/look_mountain_ground.png"
convert -size 128x128 xc:'#2e2b27' \
  -fill '#23201d' -draw "$(scatter 71 26 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X + 3, Y + 4, 12 + a * 10, 9 + b * 8')" \
  -fill '#6b665c' -draw "$(scatter 71 26 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 12 + a * 10, 9 + b * 8')" \
  -fill '#8a8478' -draw "$(scatter 71 26 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X - 3, Y - 3, 6 + a * 5, 4 + b * 4')" \
  -fill none -stroke '#3b3732' -strokewidth 1 -draw "$(scatter 72 10 128 'printf "line %.1f,%.1f %.1f,%.1f ", X, Y, X + 5 + a * 5, Y + 4 - b * 8')" \
  -depth 8 "$TMP/rock.png"
# The rock's rim: a lip of boulders over a dark crevice.
framed "$TMP/rock.png" "$UI/look_mountain_filler.png" \
  -fill none -stroke '#3a3631' -strokewidth 32 -draw 'rectangle 0,0 159,159' \
  -stroke none -fill '#77726a' \
  -draw "$(edge_marks 'printf "ellipse %d,%d 7,6 0,360 ", P + 8, S ? 151 : 8' 'printf "ellipse %d,%d 6,7 0,360 ", S ? 151 : 8, P + 8')" \
  -fill '#9a9488' \
  -draw "$(edge_marks 'printf "ellipse %d,%d 3,2 0,360 ", P + 6, S ? 149 : 6' 'printf "ellipse %d,%d 2,3 0,360 ", S ? 149 : 6, P + 6')" \
  -fill none -stroke '#1c1a17' -strokewidth 2 -draw 'rectangle 1,1 158,158'

# --- marsh: wet mud with puddles and reeds; the filler water with its shore.
mottle "$TMP/s.png" 256 81 '#3c4a2a' '#62703c'
convert "$TMP/s.png" \
  -fill '#2c4a4a' -draw "$(scatter 82 7 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 8 + a * 8, 4 + b * 4')" \
  -fill none -stroke '#7fa59a' -strokewidth 1 -draw "$(scatter 82 7 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 200,300 ", X, Y, 6 + a * 6, 3 + b * 3')" \
  -stroke '#2a3a1a' -strokewidth 2 -draw "$(scatter 83 30 256 'printf "line %.1f,%.1f %.1f,%.1f line %.1f,%.1f %.1f,%.1f ", X, Y, X - 1, Y - 8, X + 3, Y, X + 4, Y - 6')" \
  -stroke '#a08a4a' -strokewidth 3 -draw "$(scatter 83 30 256 'printf "line %.1f,%.1f %.1f,%.1f ", X - 1, Y - 8, X - 1, Y - 10')" \
  $PNG "$UI/look_marsh_ground.png"
noise "$TMP/w.png" 128 91 6 '#24505e' '#3a7383'
convert "$TMP/w.png" \
  -fill none -stroke '#8cc4c6' -strokewidth 1 -draw "$(scatter 92 14 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 200,340 ", X, Y, 6 + a * 7, 2 + b * 2')" \
  -stroke none -fill '#3d7a3a' -draw "$(scatter 93 4 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 20,340 ", X, Y, 5 + a * 2, 4 + a * 2')" \
  -fill '#e9a7c4' -draw "$(scatter 93 4 128 'R = 1.6; printf "circle %.1f,%.1f %.1f,%.1f ", X - 1, Y - 1, X - 1 + R, Y - 1')" \
  -depth 8 "$TMP/water.png"
# The shore: mud with reeds, a strip of sand and the foam of the water's edge.
framed "$TMP/water.png" "$UI/look_marsh_filler.png" \
  -fill none -stroke '#5a4a2c' -strokewidth 32 -draw 'rectangle 0,0 159,159' \
  -stroke '#a7966a' -strokewidth 6 -draw 'rectangle 13,13 146,146' \
  -stroke '#d6ece8' -strokewidth 2 -draw 'rectangle 15,15 144,144' \
  -stroke '#40652c' -strokewidth 2 \
  -draw "$(edge_marks 'printf "line %d,%d %d,%d ", P + 5, S ? 156 : 3, P + 7, S ? 150 : 9' \
                      'printf "line %d,%d %d,%d ", S ? 156 : 3, P + 9, S ? 150 : 9, P + 11')"

# --- fortress: scorched ash with embers; the filler lava rock, basalt over glowing veins (dim
# enough that the elements stand out over them).
mottle "$TMP/f.png" 256 101 '#2a2220' '#4c3c33'
convert "$TMP/f.png" \
  -fill none -stroke '#8a2e12' -strokewidth 2 -draw "$(scatter 102 9 256 'printf "polyline %.1f,%.1f %.1f,%.1f %.1f,%.1f ", X, Y, X + 7, Y + 6 * a, X + 14, Y - 4 * b')" \
  -stroke '#ff8a3a' -strokewidth 1 -draw "$(scatter 102 9 256 'printf "polyline %.1f,%.1f %.1f,%.1f %.1f,%.1f ", X, Y, X + 7, Y + 6 * a, X + 14, Y - 4 * b')" \
  -stroke none -fill '#1c1615' -draw "$(scatter 103 18 256 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 3 + a * 4, 2 + b * 3')" \
  -fill '#ffb347' -draw "$(scatter 104 16 256 'R = 1.2; '"$CIRCLE")" \
  $PNG "$UI/look_fortress_ground.png"
noise "$TMP/lava.png" 128 111 3 '#6e1e08' '#c0561c'
convert "$TMP/lava.png" \
  -fill '#120e0e' -draw "$(scatter 112 24 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X + 2, Y + 3, 11 + a * 8, 9 + b * 6')" \
  -fill '#2e2626' -draw "$(scatter 112 24 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X, Y, 10 + a * 8, 8 + b * 6')" \
  -fill '#463a38' -draw "$(scatter 112 24 128 'printf "ellipse %.1f,%.1f %.1f,%.1f 0,360 ", X - 3, Y - 3, 4 + a * 4, 3 + b * 3')" \
  -depth 8 "$TMP/basalt.png"
# The lava's rim: a cooled black crust with a glowing seam and cracks.
framed "$TMP/basalt.png" "$UI/look_fortress_filler.png" \
  -fill none -stroke '#1a1211' -strokewidth 32 -draw 'rectangle 0,0 159,159' \
  -stroke '#ff7a2a' -strokewidth 2 -draw 'rectangle 12,12 147,147' \
  -stroke '#7a240a' -strokewidth 2 -draw 'rectangle 14,14 145,145' \
  -stroke '#d9541a' -strokewidth 1 \
  -draw "$(edge_marks 'printf "line %d,%d %d,%d ", P + 4, S ? 158 : 1, P + 7, S ? 150 : 9' \
                      'printf "line %d,%d %d,%d ", S ? 158 : 1, P + 9, S ? 150 : 9, P + 12')" \
  -fill none -stroke '#0c0909' -strokewidth 2 -draw 'rectangle 1,1 158,158'
