#!/usr/bin/env bash
# Regenerates the game's sounds in assets/sounds/ (or the folder given as $1) with sox and espeak-ng,
# then measures every file and fails if one is silent, clipped, of the wrong length or clicks at its loop seam.
#
# Contents:
#   helpers      working format, mixing, seamless loop rendering
#   effects      click, beep
#   ambience     traffic_horns, car_horn, engine layers, tyre squeal, collision thud, city ambience
#   voices       passenger lines, one espeak-ng voice each
#   check        length, level and loop seam of every file
#
# All output is mono, 22050 Hz, 16-bit WAV, but the long city ambience, which is Ogg Vorbis (oggenc, from
# vorbis-tools). Runs are repeatable (sox -R). The music comes from tools/make-music.sh.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/assets/sounds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- helpers ------------------------------------------------------------------------------------------------

# Loops are built at 48 kHz, where the whole-hertz partials of a one-second loop fit exactly; only the
# finished loop is converted to the output rate.
work=48000
wfmt=(-r "$work" -c 1 -e floating-point -b 32)
ofmt=(-r 22050 -c 1 -e signed-integer -b 16)

# mix OUT IN... : sum the inputs at their own levels (sox -m would scale each down by the input count).
mix() {
    local outfile=$1 args=() f
    shift
    for f in "$@"; do args+=(-v 1 "$f"); done
    sox -R -m "${args[@]}" "$outfile"
}

# loop IN OUT SAMPLES PEAK_DB [EFFECT...] : renders IN as a seamless loop of SAMPLES output samples.
# The effects (reverb, filters, rate conversion) run over three copies in a row and the middle copy is kept,
# so its start already carries the tail of the copy before it: the seam is as smooth as any other point.
loop() {
    local infile=$1 outfile=$2 samples=$3 peak=$4
    shift 4
    local have want=$((samples * work / 22050))
    have=$(soxi -s "$infile")
    if ((have != want)); then
        echo "make-sounds: ${outfile##*/}: the loop is $have samples at $work Hz, not $want" >&2
        exit 1
    fi
    sox -R "$infile" "$infile" "$infile" -c 1 -e floating-point -b 32 "$tmp/triple.wav" vol 0.5 "$@" rate -v 22050
    sox -R "$tmp/triple.wav" "${ofmt[@]}" "$outfile" trim "${samples}s" "${samples}s" norm "$peak"
}

# --- effects ------------------------------------------------------------------------------------------------

# A dry, short tick: a high sine that dies within 30 ms over a 3 ms noise transient.
sox -R -n "${wfmt[@]}" "$tmp/tick_tone.wav" synth 0.03 sine 2200 vol 0.6 fade l 0 0.03 0.029
sox -R -n "${wfmt[@]}" "$tmp/tick_noise.wav" synth 0.003 whitenoise vol 0.3 highpass 2000
mix "$tmp/tick.wav" "$tmp/tick_tone.wav" "$tmp/tick_noise.wav"
sox -R "$tmp/tick.wav" "${ofmt[@]}" "$out/click.wav" norm -3

sox -R -n "${ofmt[@]}" "$out/beep.wav" synth 0.15 sine 880 fade q 0.005 0.15 0.02 norm -4

# --- ambience -----------------------------------------------------------------------------------------------

# Traffic: a low rumble of filtered white noise (its samples are independent, so the copies join without a
# step) with horn toots far away: two detuned sawtooth tones each, dulled and washed in reverb.
sox -R -n "${wfmt[@]}" "$tmp/rumble.wav" synth 6 whitenoise vol 0.5 lowpass 350 lowpass 350
horn() { # horn OUT START LEN F1 F2
    sox -R -n "${wfmt[@]}" "$1" synth "$3" sawtooth "$4" sawtooth mix "$5" vol 0.3 fade q 0.02 "$3" 0.05 pad "$2"
}
horn "$tmp/horn1.wav" 0.45 0.35 400 505
horn "$tmp/horn2.wav" 1.90 0.12 470 590
horn "$tmp/horn3.wav" 2.10 0.18 470 590
horn "$tmp/horn4.wav" 3.30 0.70 330 415
horn "$tmp/horn5.wav" 4.60 0.15 520 650
horn "$tmp/horn6.wav" 4.85 0.15 520 650
mix "$tmp/horns.wav" "$tmp"/horn?.wav
sox -R "$tmp/horns.wav" "$tmp/horns_far.wav" lowpass 1400
mix "$tmp/traffic_raw.wav" "$tmp/rumble.wav" "$tmp/horns_far.wav"
loop "$tmp/traffic_raw.wav" "$out/traffic_horns.wav" 132300 -6 reverb 60 50 90

# Engine: three layers, each one second long and recorded at its own revs, that the game crossfades and
# pitches with the bike's RPM. The note's fundamental is the crank's turn, rpm / 60 Hz, in every layer (20 Hz
# at 1200 rpm idle, 50 Hz at 3000, 100 Hz at 6000), with the firing pulse an octave above it; so a layer
# played at rpm / its own revs lands on the same note as the others. Every partial is a whole number of hertz,
# so each second repeats exactly.
engine_layer() { # engine_layer OUT FIRING_HZ LOWPASS DRIVE HISS
    local f=$1 hz=$2
    sox -R -n "${wfmt[@]}" "$tmp/el_saw.wav" synth 1 sawtooth "$hz" vol 0.5
    sox -R -n "${wfmt[@]}" "$tmp/el_sub.wav" synth 1 square "$((hz / 2))" vol 0.4
    sox -R -n "${wfmt[@]}" "$tmp/el_fund.wav" synth 1 sine "$hz" vol 0.45
    sox -R -n "${wfmt[@]}" "$tmp/el_hiss.wav" synth 1 whitenoise vol "$5"
    mix "$tmp/el_raw.wav" "$tmp"/el_*.wav
    # The crank's thump (the square at half the firing note) and a tremolo at a quarter of it, so the layer
    # throbs like cylinders.
    loop "$tmp/el_raw.wav" "$tmp/el.wav" 22050 -3 tremolo "$((hz / 4))" 35 overdrive "$4" lowpass "$3" \
        lowpass "$3"
    sox -R "$tmp/el.wav" "$f"
    rm -f "$tmp"/el_*.wav
}
engine_layer "$out/engine_idle.wav" 40 700 4 0.04
engine_layer "$out/engine_low.wav" 100 1500 8 0.05
engine_layer "$out/engine_high.wav" 200 3200 14 0.07

# Tyre squeal: two high tones that beat against each other, wavering, over a band of hiss; a seamless loop
# the game fades in and out with the slide.
sox -R -n "${wfmt[@]}" "$tmp/sq_a.wav" synth 1 sine 1320 vol 0.35
sox -R -n "${wfmt[@]}" "$tmp/sq_b.wav" synth 1 sine 1327 vol 0.3
sox -R -n "${wfmt[@]}" "$tmp/sq_c.wav" synth 1 sine 2650 vol 0.12
sox -R -n "${wfmt[@]}" "$tmp/sq_n.wav" synth 1 whitenoise vol 0.4 sinc 900-4000
mix "$tmp/squeal_raw.wav" "$tmp"/sq_?.wav
loop "$tmp/squeal_raw.wav" "$out/tyre_squeal.wav" 22050 -4 tremolo 6 30

# Collision thud: a falling low sine for the body blow, a burst of dull noise and a short metal clank; the
# game scales its volume with the impact speed.
sox -R -n "${wfmt[@]}" "$tmp/th_body.wav" synth 0.35 sine 95:38 vol 0.6 fade q 0.002 0.35 0.3
sox -R -n "${wfmt[@]}" "$tmp/th_noise.wav" synth 0.12 brownnoise vol 0.5 lowpass 600 fade l 0.001 0.12 0.11
sox -R -n "${wfmt[@]}" "$tmp/th_clank.wav" synth 0.18 square 310 square 467 vol 0.12 lowpass 2500 \
    fade l 0.001 0.18 0.17
mix "$tmp/thud.wav" "$tmp"/th_*.wav
sox -R "$tmp/thud.wav" "${ofmt[@]}" "$out/collision_thud.wav" norm -1

# City ambience: the far rumble of traffic, a band of distant street noise, a bus passing now and then and
# birds over it all; twelve seconds, looped under the ride, stored as Ogg Vorbis to stay small.
sox -R -n "${wfmt[@]}" "$tmp/amb_rumble.wav" synth 12 whitenoise vol 0.9 lowpass 250 lowpass 250
sox -R -n "${wfmt[@]}" "$tmp/amb_street.wav" synth 12 whitenoise vol 0.05 sinc 250-2500 tremolo 0.25 40
sox -R -n "${wfmt[@]}" "$tmp/amb_bus.wav" synth 3.5 brownnoise vol 0.5 lowpass 900 fade h 1.6 3.5 1.8 pad 6 2.5
chirp() { # chirp OUT START FROM TO
    sox -R -n "${wfmt[@]}" "$1" synth 0.09 sine "$3:$4" vol 0.05 fade q 0.01 0.09 0.04 pad "$2"
}
chirp "$tmp/amb_b1.wav" 1.20 3100 4200
chirp "$tmp/amb_b2.wav" 1.38 3300 4500
chirp "$tmp/amb_b3.wav" 4.70 2800 3600
chirp "$tmp/amb_b4.wav" 9.10 3500 4700
chirp "$tmp/amb_b5.wav" 9.25 3600 4800
chirp "$tmp/amb_b6.wav" 9.40 3400 4300
mix "$tmp/amb_raw.wav" "$tmp"/amb_*.wav
loop "$tmp/amb_raw.wav" "$tmp/city_ambience.wav" 264600 -8 reverb 50 50 80
oggenc -Q -q 1 --serial 1 -o "$out/city_ambience.ogg" "$tmp/city_ambience.wav"

# A car's horn near by, for the street traffic: the same two-tone horn, a short and a longer toot, not dulled.
horn "$tmp/toot1.wav" 0 0.16 415 523
horn "$tmp/toot2.wav" 0.24 0.36 415 523
mix "$tmp/toot.wav" "$tmp/toot1.wav" "$tmp/toot2.wav"
sox -R "$tmp/toot.wav" "${ofmt[@]}" "$out/car_horn.wav" lowpass 3500 norm -3

# Engine idle: every partial is a whole number of hertz and the 10 Hz firing pulse fits the second ten times,
# so one second repeats exactly; playback speed pitches it up as the revs rise.
sox -R -n "${wfmt[@]}" "$tmp/eng_saw.wav" synth 1 sawtooth 50 vol 0.5
sox -R -n "${wfmt[@]}" "$tmp/eng_sub.wav" synth 1 square 25 vol 0.3
sox -R -n "${wfmt[@]}" "$tmp/eng_hum.wav" synth 1 sine 100 vol 0.25
sox -R -n "${wfmt[@]}" "$tmp/eng_hiss.wav" synth 1 whitenoise vol 0.06
mix "$tmp/engine_raw.wav" "$tmp"/eng_*.wav
loop "$tmp/engine_raw.wav" "$out/engine.wav" 22050 -3 tremolo 10 55 lowpass 900 lowpass 1400

# --- voices -------------------------------------------------------------------------------------------------

# voice FILE VOICE PITCH TEXT : a passenger line, trimmed to the speech with a breath of silence either side.
voice() {
    espeak-ng -v "$2" -p "$3" -s 155 -w "$tmp/voice.wav" "$4"
    sox -R "$tmp/voice.wav" "$tmp/speech.wav" silence 1 0.01 0.3% reverse silence 1 0.01 0.3% reverse
    sox -R "$tmp/speech.wav" "${ofmt[@]}" "$out/$1" norm -2 fade q 0.01 -0 0.03 pad 0.05 0.1
}
voice voice_thank_you.wav en+m3 45 "Thank you!"
voice voice_here_is_fine.wav en+f3 55 "Here is fine."
voice voice_thanks_a_lot.wav en+m5 35 "Thanks a lot!"
voice voice_see_you.wav en+f5 65 "See you!"
voice voice_great_ride.wav en+m7 50 "Great ride!"
voice voice_hello.wav en+f2 60 "Hello!"

# --- check --------------------------------------------------------------------------------------------------

# name  min_s  max_s  loop
expected="
click.wav 0.02 0.05 0
beep.wav 0.149 0.151 0
traffic_horns.wav 5.99 6.01 1
engine_idle.wav 0.99 1.01 1
engine_low.wav 0.99 1.01 1
engine_high.wav 0.99 1.01 1
tyre_squeal.wav 0.99 1.01 1
collision_thud.wav 0.3 0.4 0
city_ambience.ogg 11.99 12.01 1

car_horn.wav 0.55 0.65 0
engine.wav 0.99 1.01 1
voice_thank_you.wav 0.4 2.5 0
voice_here_is_fine.wav 0.4 2.5 0
voice_thanks_a_lot.wav 0.4 2.5 0
voice_see_you.wav 0.4 2.5 0
voice_great_ride.wav 0.4 2.5 0
voice_hello.wav 0.4 2.5 0
"
status=0
printf '%-24s %8s %8s %8s %8s\n' file seconds rms peak seam
while read -r name min max isloop; do
    [[ -n $name ]] || continue
    f="$out/$name"
    if [[ $name == *.ogg ]]; then
        sox "$f" -b 16 "$tmp/decoded.wav"
        f="$tmp/decoded.wav"
    fi
    format=$(soxi -r "$f")/$(soxi -c "$f")/$(soxi -b "$f")
    secs=$(soxi -D "$f")
    stats=$(sox "$f" -n stat 2>&1)
    rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
    peak=$(awk '/^Maximum amplitude/ {a=$3} /^Minimum amplitude/ {b=-$3} END {print (a > b ? a : b)}' <<<"$stats")
    # Seam: the bend (second difference) where the end runs into the start, against the sharpest bend
    # inside the file; a step or a reversed slope at the seam stands out from any signal's own shape.
    seam=-
    if ((isloop)); then
        seam=$(python3 - "$f" <<'PY'
import array, sys, wave
with wave.open(sys.argv[1]) as w:
    s = array.array("h", w.readframes(w.getnframes()))
bend = lambda a, b, c: abs(a - 2 * b + c)
inner = max(bend(s[i - 1], s[i], s[i + 1]) for i in range(1, len(s) - 1))
seam = max(bend(s[-2], s[-1], s[0]), bend(s[-1], s[0], s[1]))
print(f"{seam / max(inner, 1):.2f}")
PY
)
    fi
    printf '%-24s %8.3f %8.4f %8.4f %8s\n' "$name" "$secs" "$rms" "$peak" "$seam"
    problems=$(awk -v s="$secs" -v lo="$min" -v hi="$max" -v r="$rms" -v p="$peak" -v seam="$seam" 'BEGIN {
        if (s < lo || s > hi) printf " length %s outside %s..%s", s, lo, hi
        if (r < 0.02) printf " nearly silent (rms %s)", r
        if (p > 0.999) printf " clipped"
        if (seam != "-" && seam > 1) printf " clicks at the loop seam"
    }')
    [[ $format == 22050/1/16 ]] || problems+=" format $format, not 22050/1/16"
    if [[ -n $problems ]]; then
        echo "make-sounds: $name:$problems" >&2
        status=1
    fi
done <<<"$expected"
du -sh "$out"
exit $status
