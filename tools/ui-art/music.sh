#!/bin/sh
# The background music of the regions (SoundRes bgm_city ... bgm_fortress, named by
# Csv/MapLook.csv): short mono loops of a pentatonic melody over a drone, synthesised with sox and
# encoded with lame. The melodies come from a seeded generator and sox runs repeatable (-R), so
# every run writes the same bytes. Each loop is brought to the loudness of the existing music
# (bgm_main.mp3, made by generate.sh first). Called by generate.sh.
set -eu
SOUND=$(cd "$(dirname "$0")/../.." && pwd)/assets/Assets/Game/Sound
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
RATE=22050
SYNTH="sox -R -n -r $RATE -c 1 -b 16"

# The loudness to match: the RMS level (dB) of the existing music.
lame --quiet --decode "$SOUND/bgm_main.mp3" "$TMP/reference.wav"
TARGET=$(sox "$TMP/reference.wav" -n stats 2>&1 | awk '/RMS lev dB/ { print $4 }')

# melody SEED BEATS SCALE...: "seconds frequency" per note (frequency 0 for a rest). Two phrases:
# the first ends open; the second repeats the first's opening, then turns its own way and comes
# home to the tonic.
melody() {
  seed=$1 beats=$2
  shift 2
  echo "$@" | awk -v seed="$seed" -v beats="$beats" -v spb="$SPB" '
    function rnd() { seed = (seed * 16807) % 2147483647; return seed / 2147483647 }
    function note(d, i) { printf "%.4f %s\n", d * spb, i < 0 ? 0 : f[i + 1] }
    function walk() { s = int(rnd() * 7); at += (s < 2 ? -1 : s < 4 ? 1 : s == 4 ? -2 : s == 5 ? 2 : 0);
      if (at < 0) at = 1; if (at > n - 1) at = n - 2 }
    # One phrase of half the loop: a beat is a quarter, two eighths or (rarely) a rest; the
    # phrase ends on a held note of degree home. From beat turn on it draws other numbers.
    function phrase(home, turn,   b) {
      for (b = 0; b < beats / 2 - 2; b++) {
        if (b == turn) seed = (seed + 7919) % 2147483647
        r = rnd()
        if (r < 0.3) { walk(); note(0.5, at); walk(); note(0.5, at) }
        else if (r < 0.38 && b > 0) note(1, -1)
        else { walk(); note(1, at) }
      }
      note(2, home)
    }
    { n = split($0, f, " ") }
    END { start = seed; at = int(n / 2); phrase(2, -1); seed = start; at = int(n / 2); phrase(0, beats / 4) }'
}

# render NAME SEED BPM WAVE "DRONE-HZ..." "SCALE-HZ..." ["HIT-SECONDS SYNTH..."] [ROOM-EFFECTS]:
# sixteen beats of melody on WAVE over a drone, an optional hit on every beat, then the room.
render() {
  name=$1 seed=$2 bpm=$3 wave=$4 drone=$5 scale=$6 hit=${7:-} room=${8:-reverb 40}
  SPB=$(echo "60 / $bpm" | bc -l)
  LEN=$(echo "16 * $SPB" | bc -l | awk '{ printf "%.4f", $1 }')
  args=""
  for line in $(melody "$seed" 16 $scale | tr ' ' '_'); do
    d=${line%_*} hz=${line#*_}
    if [ "$hz" = 0 ]; then args="$args synth $d sine 1 vol 0 :"
    elif [ "$wave" = pluck ]; then args="$args synth $d pluck $hz fade 0 $d 0.04 :"
    else args="$args synth $d $wave $hz fade 0.04 $d $(echo "$d * 0.5" | bc -l) :"; fi
  done
  # shellcheck disable=SC2086
  $SYNTH "$TMP/melody.wav" ${args%:}
  # Drone tones tuned to whole cycles per loop, so the loop joins without a click.
  layers=""
  i=0
  for hz in $drone; do
    tuned=$(echo "$hz $LEN" | awk '{ c = int($1 * $2 + 0.5); printf "%.5f", c / $2 }')
    $SYNTH "$TMP/drone$i.wav" synth "$LEN" sine "$tuned" tremolo 0.25 30
    layers="$layers -v 0.12 $TMP/drone$i.wav"
    i=$((i + 1))
  done
  if [ -n "$hit" ]; then
    # shellcheck disable=SC2086
    set -- $hit
    hitlen=$1
    shift
    $SYNTH "$TMP/hit.wav" synth "$hitlen" "$@" fade 0 "$hitlen" "$(echo "$hitlen * 0.8" | bc -l)" \
      pad 0 "$(echo "$SPB - $hitlen" | bc -l)" repeat 15
    layers="$layers -v 0.25 $TMP/hit.wav"
  fi
  # shellcheck disable=SC2086
  sox -V1 -R -m -v 0.4 "$TMP/melody.wav" $layers "$TMP/mix.wav" $room trim 0 "$LEN" fade 0.01 "$LEN" 0.12
  level=$(sox "$TMP/mix.wav" -n stats 2>&1 | awk '/RMS lev dB/ { print $4 }')
  sox -R "$TMP/mix.wav" "$TMP/$name.wav" gain -l "$(echo "$TARGET - $level" | bc -l)"
  lame --quiet -m m -b 40 "$TMP/$name.wav" "$SOUND/$name.mp3"
}

# Pentatonic scales over two octaves (Hz); the first note is the tonic.
# 主城: bright C gong mode, plucked, with a woodblock on the beat.
render bgm_city 1201 100 pluck "130.81 196.00" \
  "261.63 293.66 329.63 392.00 440.00 523.25 587.33 659.25 783.99 880.00" \
  "0.05 sine 1400"
# 青石村: gentle G gong mode, plucked, over a soft drone.
render bgm_village 2203 88 pluck "98.00 146.83" \
  "392.00 440.00 493.88 587.33 659.25 783.99 880.00 987.77"
# 山地: D yu mode, low plucks echoing off the slopes.
render bgm_mountain 3307 76 pluck "73.42 110.00" \
  "146.83 174.61 196.00 220.00 261.63 293.66 349.23 392.00 440.00" "" "echo 0.8 0.6 420 0.35 reverb 30"
# 沼泽: A yu mode on soft sine tones, slow, misty.
render bgm_marsh 4409 64 sine "55.00 82.41" \
  "220.00 261.63 293.66 329.63 392.00 440.00 523.25 587.33" "" "reverb 80"
# 要塞: low E minor plucks over a dark drone and a war drum.
render bgm_fortress 5501 116 pluck "41.20 61.74" \
  "164.81 196.00 220.00 246.94 293.66 329.63 392.00 440.00" \
  "0.3 sine 70:40"
