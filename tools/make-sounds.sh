#!/usr/bin/env bash
# Synthesises the game's five sounds with sox and writes them to assets/ as Ogg Vorbis:
#   cursor.ogg  a short typing tick
#   drips.ogg   a seamless ambient loop of water drips in a cave
#   reel.ogg    a seamless one-second ratchet loop
#   sonar.ogg   a ping whose tail dies away within three seconds
#   swish.ogg   a rod's whoosh
# Everything is mono at 22050 Hz and encoded at a low quality setting to keep the files small.
# sox runs with -R and the drip pattern comes from a fixed-seed generator below, so the output
# is the same on every run with the same sox.
#
# Usage: bash tools/make-sounds.sh [output directory, default assets/]
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-assets}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=22050
quality=1
sx() { sox -R -q "$@"; }
# Work files are 32-bit float: no dither and no clipping until the final encode.
synth() { sx -r "$rate" -c 1 -n -e floating-point -b 32 "$@"; }

# A fixed-seed linear congruential generator: `next_random N` sets r to 0..N-1. Bash's own
# $RANDOM differs between bash versions.
seed=20240611
next_random() {
  seed=$(( (seed * 1103515245 + 12345) % 2147483648 ))
  r=$(( (seed / 65536) % $1 ))
}

encode() {   # encode <wav> <file name in the output directory>
  sx "$1" -C "$quality" "$out/$2"
}

# hertz <milliseconds>: the frequency, with three decimals, of one cycle that long.
hertz() {
  local millihertz=$(( 1000000 / $1 ))
  printf '%d.%03d' $(( millihertz / 1000 )) $(( millihertz % 1000 ))
}

# --- cursor: a noise click with a short woody body, about 40 ms ------------------------------
synth "$work/click.wav" synth 0.045 whitenoise synth exp amod 22.2 0 0 0 45 vol 0.5 highpass 2500
synth "$work/body.wav" synth 0.045 sine 1700 synth exp amod 22.2 0 0 0 30
synth "$work/thock.wav" synth 0.045 sine 620 synth exp amod 22.2 0 0 0 35
sx -m -v 0.5 "$work/click.wav" -v 0.3 "$work/body.wav" -v 0.2 "$work/thock.wav" \
  "$work/cursor.wav" gain -n -1 fade t 0 0.045 0.005
encode "$work/cursor.wav" cursor.ogg

# --- drips: a 12-second loop --------------------------------------------------------------
# Each drip is a short sine that sweeps upward as it dies, the plink of a drop hitting water.
# The dry loop, drops and murmur, is exactly 12 s; it is played twice through the cave's reverb and
# the second pass kept, so the reverb tail of the last drips rings on over the loop's start and
# the loop joins without a seam.
loop_seconds=12
loop_samples=$(( loop_seconds * rate ))
parts=()
n=0
elapsed=0   # in samples
while :; do
  next_random 1100; gap=$(( (250 + r) * rate / 1000 ))          # 0.25 to 1.35 s of quiet
  next_random 900;  from=$(( 550 + r ))                         # start pitch, Hz
  next_random 100;  rise=$(( 160 + r ))                         # end pitch, percent of start
  next_random 70;   length=$(( 60 + r ))                        # ms
  next_random 70;   level=$(( 30 + r ))                         # percent
  to=$(( from * rise / 100 ))
  drip_samples=$(( length * rate / 1000 ))
  if (( elapsed + gap + drip_samples + rate / 4 > loop_samples )); then
    break
  fi
  synth "$work/gap$n.wav" trim 0 "${gap}s"
  synth "$work/drip$n.wav" synth "${drip_samples}s" sine "$from/$to" \
    synth exp amod "$(hertz "$length")" 0 0 4 28 vol "0.$level"
  parts+=("$work/gap$n.wav" "$work/drip$n.wav")
  elapsed=$(( elapsed + gap + drip_samples ))
  n=$(( n + 1 ))
done
synth "$work/rest.wav" trim 0 "$(( loop_samples - elapsed ))s"
sx "${parts[@]}" "$work/rest.wav" "$work/drops.wav"
# The murmur: white noise filtered down to a low rumble that swells three times a loop. Filters
# carry state across the loop's end, so they too run over two copies and the second is kept.
synth "$work/hiss.wav" synth "${loop_samples}s" whitenoise vol 0.5
sx "$work/hiss.wav" "$work/hiss.wav" "$work/hiss2.wav"
sx "$work/hiss2.wav" "$work/murmur.wav" sinc -350 sinc -350 tremolo 0.25 60 vol 0.3 \
  trim "${loop_samples}s" "${loop_samples}s"
sx -m -v 1 "$work/drops.wav" -v 1 "$work/murmur.wav" "$work/dry.wav"
sx "$work/dry.wav" "$work/dry.wav" "$work/dry2.wav"
sx "$work/dry2.wav" "$work/wet.wav" sinc -4500 reverb 60 40 90 100 20
sx "$work/wet.wav" "$work/drips.wav" trim "${loop_samples}s" "${loop_samples}s" gain -n -3
encode "$work/drips.wav" drips.ogg

# --- reel: 21 ratchet clicks in exactly one second -----------------------------------------
# 22050 / 21 = 1050 samples a click; every click dies away within its slot, so the second
# loops seamlessly. A slow swell of three per second is the turning of the handle.
clicks=21
synth "$work/teeth.wav" synth 1 whitenoise synth exp amod "$clicks" 0 0 0 40 vol 0.5 \
  highpass 1800 lowpass 7000
synth "$work/pawl.wav" synth 1 sine 3100 synth exp amod "$clicks" 0 0 0 35
synth "$work/spool.wav" synth 1 sine 900 synth exp amod "$clicks" 0 0 0 40
sx -m -v 0.5 "$work/teeth.wav" -v 0.25 "$work/pawl.wav" -v 0.2 "$work/spool.wav" \
  "$work/reel.wav" tremolo 3 30 trim 0 "${rate}s" gain -n -2
encode "$work/reel.wav" reel.ogg

# --- sonar: a ping with a ringing, echoing tail, 2.8 s ---------------------------------------
synth "$work/tone.wav" synth 2.8 sine 1180
synth "$work/overtone.wav" synth 2.8 sine 2360
sx -m -v 0.7 "$work/tone.wav" -v 0.18 "$work/overtone.wav" "$work/ping.wav" \
  synth exp amod 0.357 0 0 0.2 32
sx "$work/ping.wav" "$work/sonar.wav" \
  echo 0.8 0.8 420 0.3 880 0.15 reverb 50 50 80 trim 0 2.8 fade t 0.004 2.8 0.5 gain -n -1
encode "$work/sonar.wav" sonar.ogg

# --- swish: a rod cutting the air, 0.45 s --------------------------------------------------
# Pink noise through a band that bends up and falls back as the rod passes (each bend's start
# counts from the previous one's end).
synth "$work/air.wav" synth 0.45 pinknoise
sx "$work/air.wav" "$work/swish.wav" \
  bandpass 700 1.5q bend -f 50 0.03,1400,0.12 0.02,-2200,0.25 \
  fade q 0.15 0.45 0.28 gain -n -1
encode "$work/swish.wav" swish.ogg

ls -l "$out"/cursor.ogg "$out"/drips.ogg "$out"/reel.ogg "$out"/sonar.ogg "$out"/swish.ogg
