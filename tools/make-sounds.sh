#!/usr/bin/env bash
# Regenerates the game's sounds in assets/sounds/ (or the folder given as $1) with sox and espeak-ng,
# then measures every file and fails if one is silent, clipped, of the wrong length or clicks at its loop seam.
#
# Contents:
#   helpers      working format, note tracks, mixing, seamless loop rendering
#   effects      click, beep
#   music        menu_music (calm arpeggio), gameplay_music (upbeat, with drums)
#   ambience     traffic_horns, engine
#   voices       passenger lines, one espeak-ng voice each
#   check        length, level and loop seam of every file
#
# All output is mono, 22050 Hz, 16-bit WAV. Runs are repeatable (sox -R): regenerating gives the same bytes.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/assets/sounds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# --- helpers ------------------------------------------------------------------------------------------------

# Music is built at 48 kHz, where an eighth and a sixteenth at 120 bpm are whole numbers of samples, so
# concatenated notes never drift; only the finished loop is converted to the output rate.
work=48000
wfmt=(-r "$work" -c 1 -e floating-point -b 32)
ofmt=(-r 22050 -c 1 -e signed-integer -b 16)
eighth=12000s     # 0.25 s at 120 bpm
sixteenth=6000s   # 0.125 s

# note FILE LEN SYNTH... : one slot of LEN holding a tone that fades out before the slot ends; "-" is a rest.
note() {
    local file=$1 len=$2
    shift 2
    if [[ $1 == - ]]; then
        sox -R -n "${wfmt[@]}" "$file" trim 0 "$len"
    else
        sox -R -n "${wfmt[@]}" "$file" synth "$len" "$@" fade q 0.004 "$len" 0.04
    fi
}

# track OUT LEN VOL KIND [EFFECT...] -- NOTE... : a line of equal slots, one per note name ("-" rests).
track() {
    local outfile=$1 len=$2 vol=$3 kind=$4
    shift 4
    local fx=()
    while [[ $1 != -- ]]; do fx+=("$1"); shift; done
    shift
    local parts=() i=0 n
    for n in "$@"; do
        local f="$tmp/${outfile##*/}.$i.wav"
        if [[ $n == - ]]; then note "$f" "$len" -; else note "$f" "$len" "$kind" "$n"; fi
        parts+=("$f")
        i=$((i + 1))
    done
    sox -R "${parts[@]}" "$outfile" vol "$vol" "${fx[@]}"
}

# hits OUT LEN PATTERN SOUND : a drum line of LEN slots; "x" in PATTERN plays SOUND (at most LEN), "." rests.
hits() {
    local outfile=$1 len=$2 pattern=$3 sound=$4
    local parts=() i c
    note "$tmp/rest.wav" "$len" -
    mix "$tmp/hit.wav" "$tmp/rest.wav" "$sound"
    for ((i = 0; i < ${#pattern}; i++)); do
        c=${pattern:i:1}
        [[ $c == x ]] && parts+=("$tmp/hit.wav") || parts+=("$tmp/rest.wav")
    done
    sox -R "${parts[@]}" "$outfile"
}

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

# --- music --------------------------------------------------------------------------------------------------

# Menu: C - Am - F - G, one bar of two seconds each, plucked eighth-note arpeggios over a soft pad and bass.
track "$tmp/menu_arp.wav" "$eighth" 0.3 pluck -- \
    C4 G4 C5 E5 G5 E5 C5 G4 \
    A3 E4 A4 C5 E5 C5 A4 E4 \
    F3 C4 F4 A4 C5 A4 F4 C4 \
    G3 D4 G4 B4 D5 B4 G4 D4
pad_voice() { # pad_voice OUT NOTE... : a two-second sine chord that swells in and out
    local outfile=$1 parts=() n i=0
    shift
    for n in "$@"; do
        sox -R -n "${wfmt[@]}" "$tmp/padn$i.wav" synth 2 sine "$n" vol 0.3 fade h 0.25 2 0.35
        parts+=("$tmp/padn$i.wav")
        i=$((i + 1))
    done
    mix "$outfile" "${parts[@]}"
}
pad_voice "$tmp/pad1.wav" C4 E4 G4
pad_voice "$tmp/pad2.wav" A3 C4 E4
pad_voice "$tmp/pad3.wav" F3 A3 C4
pad_voice "$tmp/pad4.wav" G3 B3 D4
sox -R "$tmp/pad1.wav" "$tmp/pad2.wav" "$tmp/pad3.wav" "$tmp/pad4.wav" "$tmp/menu_pad.wav" vol 0.4
track "$tmp/menu_bass.wav" 24000s 0.25 sine -- C2 C2 A1 A1 F1 F1 G1 G1
mix "$tmp/menu_raw.wav" "$tmp/menu_arp.wav" "$tmp/menu_pad.wav" "$tmp/menu_bass.wav"
loop "$tmp/menu_raw.wav" "$out/menu_music.wav" 176400 -4 reverb 45 50 80

# Gameplay: Am - F - C - G with four-on-the-floor kick, backbeat snare, sixteenth hats, an eighth-note bass
# and a sixteenth-note square lead.
sox -R -n "${wfmt[@]}" "$tmp/kick.wav" synth 0.22 sine 140:45 vol 0.9 fade q 0.002 0.22 0.18
sox -R -n "${wfmt[@]}" "$tmp/snare_noise.wav" synth 0.18 whitenoise vol 0.3 highpass 300 lowpass 6000 fade l 0.001 0.18 0.17
sox -R -n "${wfmt[@]}" "$tmp/snare_body.wav" synth 0.18 sine 190 vol 0.3 fade l 0.001 0.18 0.17
mix "$tmp/snare.wav" "$tmp/snare_noise.wav" "$tmp/snare_body.wav"
sox -R -n "${wfmt[@]}" "$tmp/hat.wav" synth 0.04 whitenoise vol 0.3 highpass 7000 fade l 0 0.04 0.038
hits "$tmp/kicks.wav" "$eighth" "x.x.x.x.x.x.x.x.x.x.x.x.x.x.x.x." "$tmp/kick.wav"
hits "$tmp/snares.wav" "$eighth" "..x...x...x...x...x...x...x...x." "$tmp/snare.wav"
hits "$tmp/hats.wav" "$sixteenth" "$(printf '.xxx%.0s' {1..16})" "$tmp/hat.wav"
track "$tmp/game_bass.wav" "$eighth" 0.3 sawtooth lowpass 700 -- \
    A1 A2 A1 A2 A1 A2 G1 G2 \
    F1 F2 F1 F2 F1 F2 E1 E2 \
    C2 C3 C2 C3 C2 C3 B1 B2 \
    G1 G2 G1 G2 G1 G2 E2 G2
track "$tmp/game_lead.wav" "$sixteenth" 0.12 square lowpass 3500 -- \
    A4 C5 E5 A5 E5 C5 A4 C5 E5 A5 C6 A5 E5 C5 E5 G5 \
    F4 A4 C5 F5 C5 A4 F4 A4 C5 F5 A5 F5 C5 A4 C5 E5 \
    C5 E5 G5 C6 G5 E5 C5 E5 G5 C6 E6 C6 G5 E5 G5 B5 \
    G4 B4 D5 G5 D5 B4 G4 B4 D5 G5 B5 G5 D5 B4 D5 E5
sox -R "$tmp/kicks.wav" "$tmp/kicks_v.wav" vol 0.5
sox -R "$tmp/snares.wav" "$tmp/snares_v.wav" vol 0.8
sox -R "$tmp/hats.wav" "$tmp/hats_v.wav" vol 0.6
mix "$tmp/game_raw.wav" "$tmp/kicks_v.wav" "$tmp/snares_v.wav" "$tmp/hats_v.wav" "$tmp/game_bass.wav" \
    "$tmp/game_lead.wav"
loop "$tmp/game_raw.wav" "$out/gameplay_music.wav" 176400 -3 reverb 20 50 40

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
menu_music.wav 7.99 8.01 1
gameplay_music.wav 7.99 8.01 1
traffic_horns.wav 5.99 6.01 1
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
