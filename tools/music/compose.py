#!/usr/bin/env python3
"""Writes the game's two scores as General MIDI files: menu.mid (calm, 80 bpm) and gameplay.mid (upbeat,
120 bpm), each 96 seconds long and played twice in a row, so the renderer can cut out the second pass as a
seamless loop whose start already carries the reverb tail of the pass before it.

Contents:
    MIDI writing     tracks of (tick, bytes) events, format 1, 480 ticks a beat
    harmony          chord symbols to notes, scales for the melodies
    parts            bass lines, chord patterns, arpeggios, drums, melody phrases built from chord tones
    scores           the menu and the gameplay songs, section by section
    main             writes both files into the folder given as the only argument

The melodies come from a seeded generator walking the chord tones, so a run always writes the same bytes.
"""
import random
import struct
import sys
from pathlib import Path

PPQ = 480  # ticks a beat
BAR = 4 * PPQ

# --- MIDI writing -----------------------------------------------------------------------------------------


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    """One instrument on one channel: notes and controller changes at absolute ticks."""

    def __init__(self, name, channel, program=None, volume=100, pan=64, reverb=40, chorus=0):
        self.channel = channel
        self.events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
        self.meta(0, 0x03, name.encode())
        if program is not None:
            self.events.append((0, 1, bytes([0xC0 | channel, program])))
        for cc, value in ((7, volume), (10, pan), (91, reverb), (93, chorus)):
            self.events.append((0, 1, bytes([0xB0 | channel, cc, value])))

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + varlen(len(data)) + data))

    def note(self, tick, length, pitch, velocity):
        if pitch is None:
            return
        self.events.append((tick, 2, bytes([0x90 | self.channel, pitch, max(1, min(127, velocity))])))
        self.events.append((tick + max(1, length), 0, bytes([0x80 | self.channel, pitch, 0])))

    def chunk(self):
        data = bytearray()
        now = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += varlen(tick - now) + ev
            now = tick
        data += varlen(0) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, bpm, tracks):
    tempo = Track("tempo", 0)
    tempo.events = []
    tempo.meta(0, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])
    tempo.meta(0, 0x58, bytes([4, 2, 24, 8]))
    chunks = [tempo.chunk()] + [t.chunk() for t in tracks]
    Path(path).write_bytes(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ) + b"".join(chunks))


# --- harmony ----------------------------------------------------------------------------------------------

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6, "Gb": 6, "G": 7,
        "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITY = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
           "sus4": (0, 5, 7), "add9": (0, 4, 7, 14), "m9": (0, 3, 7, 10, 14)}


def chord(symbol):
    """'Am7' -> (root pitch class, intervals)."""
    root = symbol[:2] if len(symbol) > 1 and symbol[1] in "#b" else symbol[:1]
    return NOTE[root], QUALITY[symbol[len(root):]]


def chord_notes(symbol, low, count):
    """`count` chord tones upward from the first one at or above MIDI note `low`."""
    root, intervals = chord(symbol)
    tones = sorted({(root + i) % 12 for i in intervals})
    out, n = [], low
    while len(out) < count:
        if n % 12 in tones:
            out.append(n)
        n += 1
    return out


def bass_note(symbol, low=36):
    root, _ = chord(symbol)
    return low + (root - low) % 12


# --- parts ------------------------------------------------------------------------------------------------


def melody(track, rng, start, bars, scale, chords, rhythms, low, high, velocity, rest_chance=0.15):
    """A phrase over `bars` bars (one chord a bar): strong beats on chord tones, steps in between, and the
    last note of every second bar held on a chord tone, so the line breathes in two-bar phrases."""
    pitches = [p for p in range(low, high + 1) if p % 12 in scale]
    prev = pitches[len(pitches) // 2]
    for b in range(bars):
        symbol = chords[b % len(chords)]
        root, intervals = chord(symbol)
        tones = {(root + i) % 12 for i in intervals}
        rhythm = rng.choice(rhythms)
        tick = start + b * BAR
        for i, length in enumerate(rhythm):
            on_beat = (tick - start) % PPQ == 0
            last = i == len(rhythm) - 1
            if not on_beat and not last and rng.random() < rest_chance:
                tick += length
                continue
            if on_beat or last:
                near = [p for p in pitches if p % 12 in tones and abs(p - prev) <= 7] or \
                    [p for p in pitches if p % 12 in tones]
            else:
                near = [p for p in pitches if 0 < abs(p - prev) <= 2]
            prev = rng.choice(near)
            accent = 10 if on_beat and (tick - start) % (2 * PPQ) == 0 else 0
            track.note(tick, int(length * 0.9), prev, velocity + accent + rng.randint(-6, 6))
            tick += length


def drums(track, start, bars, pattern, velocities, step=PPQ // 4):
    """`pattern` maps a GM drum note to a string of sixteenths: 'x' a hit, 'o' a soft hit, '.' a rest."""
    for b in range(bars):
        for note, line in pattern.items():
            for i, c in enumerate(line):
                if c in "xo":
                    v = velocities.get(note, 90) - (30 if c == "o" else 0)
                    track.note(start + b * BAR + i * step, step // 2, note, v)


def crash(track, tick, velocity=100):
    track.note(tick, PPQ, 49, velocity)


# --- scores -----------------------------------------------------------------------------------------------

C_MAJOR = {0, 2, 4, 5, 7, 9, 11}
A_MINOR = C_MAJOR


def menu_score(rng):
    """Calm: warm pad, electric piano arpeggios, a vibraphone and flute melody, soft bass and brushed
    drums that come in after the intro. 32 bars at 80 bpm."""
    pad = Track("pad", 0, program=89, volume=70, reverb=90, chorus=40)
    keys = Track("electric piano", 1, program=4, volume=85, pan=50, reverb=70)
    lead = Track("vibraphone", 2, program=11, volume=95, pan=78, reverb=80)
    flute = Track("flute", 3, program=73, volume=80, pan=40, reverb=90)
    bass = Track("bass", 4, program=32, volume=90, reverb=20)
    kit = Track("drums", 9, volume=70, reverb=50)

    intro = ["Cmaj7", "Am7", "Fmaj7", "G"]
    verse = ["Cmaj7", "Em", "Am7", "Fmaj7", "Dm", "G", "Cmaj7", "G"]
    bridge = ["Fmaj7", "G", "Em", "Am7", "Dm", "Em", "Fmaj7", "Gsus4"]
    form = [("intro", intro), ("a", verse), ("b", bridge), ("a2", verse), ("outro", intro)]
    # 4 + 8 + 8 + 8 + 4 = 32 bars
    tick = 0
    for name, chords in form:
        for b, symbol in enumerate(chords):
            t = tick + b * BAR
            for p in chord_notes(symbol, 53, 4):
                pad.note(t, BAR - 20, p, 52)
            arp = chord_notes(symbol, 60, 4)
            order = [0, 1, 2, 3, 2, 1, 2, 3] if b % 2 == 0 else [0, 2, 1, 3, 2, 3, 1, 2]
            for i, k in enumerate(order):
                keys.note(t + i * PPQ // 2, PPQ // 2 - 30, arp[k], 58 + (8 if i % 4 == 0 else 0))
            if name != "intro":
                root = bass_note(symbol)
                bass.note(t, PPQ * 2 - 40, root, 84)
                bass.note(t + 2 * PPQ + PPQ // 2, PPQ - 40, root + 7 if root + 7 < 52 else root - 5, 70)
                bass.note(t + 3 * PPQ + PPQ // 2, PPQ // 2 - 20, root, 64)
        if name in ("a", "b", "a2"):
            drums(kit, tick, len(chords), {36: "x.......x.o.....", 37: "....x.......x...",
                                           42: "x.o.x.o.x.o.x.oo"}, {36: 70, 37: 60, 42: 50})
            crash(kit, tick, 70)
        if name == "a":
            melody(lead, rng, tick, len(chords), C_MAJOR, chords,
                   [[PPQ, PPQ, PPQ, PPQ], [PPQ * 2, PPQ, PPQ], [PPQ + PPQ // 2, PPQ // 2, PPQ * 2],
                    [PPQ // 2] * 4 + [PPQ * 2]], 67, 84, 78)
        elif name == "b":
            melody(flute, rng, tick, len(chords), C_MAJOR, chords,
                   [[PPQ * 2, PPQ * 2], [PPQ * 3, PPQ], [PPQ, PPQ, PPQ * 2]], 69, 86, 74, rest_chance=0)
        elif name == "a2":
            melody(lead, rng, tick, len(chords), C_MAJOR, chords,
                   [[PPQ, PPQ // 2, PPQ // 2, PPQ * 2], [PPQ // 2] * 6 + [PPQ], [PPQ * 2, PPQ, PPQ]],
                   67, 88, 80)
            melody(flute, rng, tick, len(chords), C_MAJOR, chords, [[PPQ * 4], [PPQ * 2, PPQ * 2]], 64,
                   76, 58, rest_chance=0)
        tick += len(chords) * BAR
    return 80, tick, [pad, keys, lead, flute, bass, kit]


def gameplay_score(rng):
    """Upbeat: four-on-the-floor drums, a driving synth bass, electric piano off-beat stabs, strings in the
    bridge, a square lead and brass stabs in the chorus. 48 bars at 120 bpm."""
    kit = Track("drums", 9, volume=100, reverb=30)
    bass = Track("synth bass", 0, program=38, volume=100, reverb=10)
    keys = Track("electric piano", 1, program=4, volume=80, pan=44, reverb=40)
    strings = Track("strings", 2, program=48, volume=75, reverb=80)
    lead = Track("lead", 3, program=80, volume=78, pan=80, reverb=50, chorus=30)
    brass = Track("brass", 4, program=61, volume=85, pan=60, reverb=50)
    guitar = Track("guitar", 5, program=27, volume=70, pan=30, reverb=40)

    verse = ["Am", "F", "C", "G"]
    chorus = ["F", "G", "Am", "C", "F", "G", "Em", "Am"]
    bridge = ["Dm", "Am", "Bb", "F", "Dm", "Am", "E", "E7"]
    form = [("intro", verse), ("verse", verse * 2), ("chorus", chorus), ("verse2", verse * 2),
            ("bridge", bridge), ("chorus2", chorus)]
    # 4 + 8 + 8 + 8 + 8 + 8 = 44 bars, then a 4-bar turnaround back into the intro
    form.append(("turn", ["Am", "F", "G", "E7"]))
    beat = {36: "x...x...x...x...", 38: "....x.......x...", 42: "x.x.x.x.x.x.x.x.", 46: "..x...x...x...x."}
    busy = {36: "x...x...x...x.x.", 38: "....x..o....x...", 39: "....x.......x..x", 42: "xxxxxxxxxxxxxxxx"}
    half = {36: "x.......x.......", 38: "........x.......", 42: "x.o.x.o.x.o.x.o.", 51: "x...x...x...x..."}
    vel = {36: 110, 38: 100, 39: 80, 42: 70, 46: 70, 51: 60}
    tick = 0
    for name, chords in form:
        n = len(chords)
        groove = {"intro": beat, "verse": beat, "verse2": beat, "chorus": busy, "chorus2": busy,
                  "bridge": half, "turn": busy}[name]
        if name == "intro":
            drums(kit, tick, n, {42: "x.x.x.x.x.x.x.x.", 36: "x...x...x...x..."}, vel)
        else:
            drums(kit, tick, n, groove, vel)
        if name in ("verse", "chorus", "chorus2", "bridge", "verse2"):
            crash(kit, tick, 105)
        for b, symbol in enumerate(chords):
            t = tick + b * BAR
            root = bass_note(symbol, 33)
            line = [0, 12, 0, 12, 0, 12, 7, 12] if name != "bridge" else [0, 0, 7, 0, 12, 0, 7, 5]
            for i, k in enumerate(line):
                bass.note(t + i * PPQ // 2, PPQ // 2 - 40, root + k, 96 + (10 if i % 2 == 0 else 0))
            stab = chord_notes(symbol, 60, 3)
            if name != "bridge":
                for i in range(4):
                    for p in stab:
                        keys.note(t + i * PPQ + PPQ // 2, PPQ // 4, p, 70)
            else:
                for p in chord_notes(symbol, 55, 4):
                    strings.note(t, BAR - 10, p, 75)
            if name in ("verse2", "turn"):
                for i, p in enumerate([stab[0] - 12, stab[1] - 12, stab[2] - 12, stab[1] - 12] * 2):
                    guitar.note(t + i * PPQ // 2, PPQ // 2 - 30, p, 72)
            if name in ("chorus", "chorus2"):
                for p in chord_notes(symbol, 58, 3):
                    brass.note(t, PPQ // 2, p, 92)
                    brass.note(t + PPQ * 2 + PPQ // 2, PPQ // 2, p, 84)
                for p in chord_notes(symbol, 52, 4):
                    strings.note(t, BAR - 10, p, 60)
        eighths = [[PPQ // 2] * 8, [PPQ // 2, PPQ // 2, PPQ, PPQ // 2, PPQ // 2, PPQ],
                   [PPQ, PPQ // 2, PPQ // 2, PPQ, PPQ], [PPQ // 4] * 4 + [PPQ // 2] * 4 + [PPQ]]
        if name in ("verse", "verse2"):
            melody(lead, rng, tick, n, A_MINOR, chords, eighths, 64, 81, 84)
        elif name in ("chorus", "chorus2"):
            melody(lead, rng, tick, n, A_MINOR, chords,
                   [[PPQ, PPQ, PPQ // 2, PPQ // 2, PPQ], [PPQ * 2, PPQ // 2, PPQ // 2, PPQ],
                    [PPQ // 2] * 8], 69, 88, 92, rest_chance=0.05)
        elif name == "bridge":
            melody(lead, rng, tick, n, A_MINOR | {8}, chords, [[PPQ * 2, PPQ * 2], [PPQ * 3, PPQ]], 64, 79, 70,
                   rest_chance=0)
        tick += n * BAR
    return 120, tick, [kit, bass, keys, strings, lead, brass, guitar]


def twice(tracks, length):
    """The score followed by itself: the renderer keeps the second pass."""
    for t in tracks:
        t.events += [(tick + length, order, ev) for tick, order, ev in t.events if tick > 0 or order == 2]
    return tracks


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for name, score, seed in (("menu", menu_score, 7), ("gameplay", gameplay_score, 11)):
        bpm, length, tracks = score(random.Random(seed))
        seconds = length / PPQ * 60 / bpm
        write_midi(out / f"{name}.mid", bpm, twice(tracks, length))
        print(f"{name}.mid: {length // BAR} bars at {bpm} bpm, {seconds:g} s a pass")


if __name__ == "__main__":
    main()
