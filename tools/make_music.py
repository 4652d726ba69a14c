#!/usr/bin/env python3
"""Writes the desk's background music: short original pieces as standard MIDI files.

    make_music.py OUT_DIR

OUT_DIR/bk1.mid .. bk3.mid and OUT_DIR/mainbackgnd.mid: format 0, one track, 480 ticks per
quarter note. Each piece is a chord progression played as a soft arpeggio with a melody made
from the chord tones by a fixed seed, so a build always writes the same bytes.
"""
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from genutil import write_if_changed  # noqa: E402

TPQ = 480

# name: (tempo bpm, melody program, accompaniment program, key root, progression, seed, bars per chord)
PIECES = {
    "bk1.mid": (96, 0, 48, 60, ["I", "vi", "IV", "V"] * 3 + ["I"], 11, 1),       # piano over strings
    "bk2.mid": (84, 73, 0, 62, ["I", "IV", "ii", "V", "iii", "vi", "IV", "V", "I"], 23, 1),   # flute, piano
    "bk3.mid": (108, 11, 4, 57, ["vi", "IV", "I", "V"] * 3 + ["vi"], 37, 1),     # vibraphone, e-piano
    "mainbackgnd.mid": (76, 46, 48, 60, ["I", "iii", "IV", "I", "ii", "V", "I"], 5, 2),  # harp, strings
}

CHORDS = {"I": (0, 4, 7), "ii": (2, 5, 9), "iii": (4, 7, 11), "IV": (5, 9, 12),
          "V": (7, 11, 14), "vi": (9, 12, 16)}


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def piece(tempo, melody_prog, accomp_prog, root, progression, seed, bars_per_chord):
    rnd = random.Random(seed)
    events = []  # (tick, order, bytes)
    events.append((0, 0, b"\xFF\x51\x03" + struct.pack(">I", 60000000 // tempo)[1:]))
    events.append((0, 0, b"\xFF\x58\x04\x04\x02\x18\x08"))
    events.append((0, 1, bytes([0xC0, melody_prog])))
    events.append((0, 1, bytes([0xC1, accomp_prog])))
    events.append((0, 1, bytes([0xB0, 7, 90])))
    events.append((0, 1, bytes([0xB1, 7, 70])))

    def note(ch, start, length, pitch, vel):
        events.append((start, 3, bytes([0x90 | ch, pitch, vel])))
        events.append((start + length, 2, bytes([0x80 | ch, pitch, 0])))

    bar = 4 * TPQ
    tick = 0
    last = root + 12
    for chord in progression:
        tones = CHORDS[chord]
        for _ in range(bars_per_chord):
            # Accompaniment: an eighth-note arpeggio an octave below the melody.
            pattern = [tones[0], tones[1], tones[2], tones[1] + 0] * 2
            for i, step in enumerate(pattern):
                note(1, tick + i * TPQ // 2, TPQ // 2, root - 12 + step, 52 + (8 if i % 4 == 0 else 0))
            # Melody: quarter and half notes near the previous pitch, on chord tones.
            t = 0
            while t < bar:
                length = rnd.choice([TPQ, TPQ, TPQ // 2, 2 * TPQ]) if t + 2 * TPQ <= bar else TPQ
                length = min(length, bar - t)
                choices = [root + 12 + o + 12 * k for o in tones for k in (0, 1)]
                pitch = min(choices, key=lambda p: abs(p - last) + rnd.random() * 5)
                note(0, tick + t, length - 20, pitch, 70 + rnd.randrange(20))
                last = pitch
                t += length
            tick += bar
    # A closing chord.
    for step in CHORDS[progression[-1]]:
        note(1, tick, 2 * bar, root + step, 50)
    note(0, tick, 2 * bar, root + 12 + CHORDS[progression[-1]][0], 70)
    end = tick + 2 * bar

    events.sort(key=lambda e: (e[0], e[1]))
    track = bytearray()
    now = 0
    for t, _, data in events:
        track += varlen(t - now) + data
        now = t
    track += varlen(0) + b"\xFF\x2F\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPQ)
    return header + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, args in PIECES.items():
        data = piece(*args)
        path = os.path.join(out, name)
        write_if_changed(path, data)


if __name__ == "__main__":
    main()
