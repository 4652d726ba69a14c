#!/usr/bin/env python3
"""Writes the typing games' background music: short original pieces as standard MIDI files, made
the way tools/make_music.py makes the desk's pieces.

    make_game_music.py OUT_DIR
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from genutil import write_if_changed  # noqa: E402
from make_music import piece  # noqa: E402

# name: (tempo bpm, melody program, accompaniment program, key root, progression, seed, bars per chord)
PIECES = {
    "bk_alien.mid": (132, 81, 38, 57, ["vi", "IV", "V", "vi"] * 3 + ["vi"], 101, 1),     # synth lead, synth bass
    "bk_balloon.mid": (112, 72, 24, 65, ["I", "V", "vi", "IV"] * 3 + ["I"], 103, 1),     # clarinet, guitar
    "bk_balloon_2.mid": (100, 73, 46, 62, ["I", "IV", "I", "V"] * 3 + ["I"], 107, 1),    # flute, harp
    "bk_card.mid": (96, 0, 32, 60, ["I", "vi", "ii", "V"] * 3 + ["I"], 109, 1),          # piano, bass
    "bk_save.mid": (120, 56, 48, 58, ["I", "IV", "V", "I", "vi", "IV", "V", "I"], 113, 1),  # trumpet, strings
    "bk_hitrat.mid": (140, 13, 33, 60, ["I", "IV", "V", "IV"] * 3 + ["I"], 127, 1),      # xylophone, bass
    "bk_hitrat_2.mid": (126, 12, 0, 67, ["I", "vi", "IV", "V"] * 3 + ["I"], 131, 1),     # marimba, piano
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, args in PIECES.items():
        write_if_changed(os.path.join(out, name), piece(*args))


if __name__ == "__main__":
    main()
