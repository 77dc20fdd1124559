#!/usr/bin/env bash
# Regenerates the game's music in assets/sounds/ (or the folder given as $1): tools/music/compose.py writes the
# scores as General MIDI, FluidSynth plays them with the FluidR3 General MIDI soundfont, and oggenc stores them
# as mono Ogg Vorbis. Then every file is decoded again and measured: length, level and the loop seam.
#
# Needs: python3, fluidsynth, fluid-soundfont-gm, sox, vorbis-tools (only to regenerate; building and testing
# use the committed .ogg files).
#
# Runs are repeatable: the same scores, soundfont and tools give the same bytes.
#
# Seamless loops: each score is written twice in a row and the second pass is kept, so its first second
# already carries the reverb and the ringing notes of the pass before it, just as it will when the game
# wraps round. The pass is a whole number of FluidSynth's 64-sample blocks, so both passes are rendered alike.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/assets/sounds}
soundfont=${SOUNDFONT:-/usr/share/sounds/sf2/FluidR3_GM.sf2}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

for tool in python3 fluidsynth sox oggenc; do
    command -v "$tool" >/dev/null || { echo "make-music: $tool is missing (see the comment at the top)" >&2; exit 1; }
done
[[ -f $soundfont ]] || { echo "make-music: no soundfont at $soundfont (Debian: fluid-soundfont-gm)" >&2; exit 1; }

python3 "$root/tools/music/compose.py" "$tmp"

rate=44100
seconds=96  # one pass of either score (compose.py)
pass=$((seconds * rate))

# render NAME [EFFECT...] : assets/sounds/NAME_music.ogg from $tmp/NAME.mid. The effects run over both passes
# before the second is cut out, so a compressor's state at the loop's start is the one it has at the end.
render() {
    local name=$1
    shift
    fluidsynth -ni -q -F "$tmp/$name.wav" -r "$rate" -g 0.5 "$soundfont" "$tmp/$name.mid" >/dev/null
    local have
    have=$(soxi -s "$tmp/$name.wav")
    if ((have < 2 * pass)); then
        echo "make-music: $name renders $have samples, less than two passes of $pass" >&2
        exit 1
    fi
    # 32 kHz mono keeps the file small; the game mixes it into both speakers.
    sox -R "$tmp/$name.wav" -r 32000 -c 1 -b 16 "$tmp/${name}_loop.wav" "$@" trim "${pass}s" "${pass}s" norm -1.5
    oggenc -Q -q 3 --serial 1 -o "$out/${name}_music.ogg" "$tmp/${name}_loop.wav"
}
render menu
# The drums' peaks would leave the rest of the gameplay score quieter than the menu's: a gentle compressor
# brings it to about the same loudness.
render gameplay compand 0.01,0.2 6:-50,-50,-24,-16,0,-8 -2 -90 0.05

# --- check: decode what was written --------------------------------------------------------------------------
status=0
printf '%-20s %8s %8s %8s %8s %8s\n' file seconds rms peak seam kB
for name in menu gameplay; do
    f="$out/${name}_music.ogg"
    sox "$f" -b 16 "$tmp/check.wav"
    secs=$(soxi -D "$tmp/check.wav")
    stats=$(sox "$tmp/check.wav" -n stat 2>&1)
    rms=$(awk '/^RMS +amplitude/ {print $3}' <<<"$stats")
    peak=$(awk '/^Maximum amplitude/ {a=$3} /^Minimum amplitude/ {b=-$3} END {print (a > b ? a : b)}' <<<"$stats")
    # Seam: the step from the last sample to the first against the 99.9th percentile of the steps inside.
    seam=$(python3 - "$tmp/check.wav" <<'PY'
import array, sys, wave
with wave.open(sys.argv[1]) as w:
    s = array.array("h", w.readframes(w.getnframes()))
steps = sorted(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
print(f"{abs(s[0] - s[-1]) / max(steps[int(len(steps) * 0.999)], 1):.2f}")
PY
)
    kb=$(($(stat -c %s "$f") / 1024))
    printf '%-20s %8.3f %8.4f %8.4f %8s %8s\n' "${name}_music.ogg" "$secs" "$rms" "$peak" "$seam" "$kb"
    problems=$(awk -v s="$secs" -v want="$seconds" -v r="$rms" -v seam="$seam" -v kb="$kb" 'BEGIN {
        if (s < want - 0.001 || s > want + 0.001) printf " length %s, not %s", s, want
        if (r < 0.05) printf " too quiet (rms %s)", r
        if (seam > 1) printf " clicks at the loop seam"
        if (kb > 1200) printf " too big (%s kB)", kb
    }')
    if [[ -n $problems ]]; then
        echo "make-music: ${name}_music.ogg:$problems" >&2
        status=1
    fi
done
exit $status
