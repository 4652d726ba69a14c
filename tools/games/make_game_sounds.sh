#!/bin/sh
# Synthesises the typing games' sound effects into OUT_DIR (short 16-bit mono 22050 Hz WAV files
# made with sox; nothing is sampled from anywhere).
#   make_game_sounds.sh OUT_DIR
set -e
out="$1"
[ -n "$out" ] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"

# Alien attack: a laser zap falling into a short blast.
sox -n $fmt "$out/ALIEN_hit.wav" synth 0.12 square 1800-300 : synth 0.2 brownnoise fade q 0.002 0.2 0.15 gain -10
# Balloon: a pop, a dull thud for a wrong key, a burst on the ground, a rising chime for a speed-up.
sox -n $fmt "$out/BALLOON_hit.wav" synth 0.06 whitenoise gain -8 fade q 0.001 0.06 0.05 highpass 1200
sox -n $fmt "$out/BALLOON_err.wav" synth 0.12 sine 160 fade q 0.005 0.12 0.08 gain -8
sox -n $fmt "$out/BALLOON_explode.wav" synth 0.35 brownnoise fade q 0.002 0.35 0.3 lowpass 900 gain -4
sox -n $fmt "$out/BALLOON_upgrade.wav" synth 0.1 pluck 660 : synth 0.1 pluck 880 : synth 0.2 pluck 1320 fade q 0.005 0.2 0.15 gain -6
# Card: a card sliding into its slot, and a crash for a wrong card.
sox -n $fmt "$out/card.wav" synth 0.09 pinknoise fade h 0.005 0.09 0.06 bandpass 3000 1500h gain -8
sox -n $fmt "$out/card_crash.wav" synth 0.25 square 220-110 fade q 0.005 0.25 0.15 gain -12
# Rescue: a cheer of three notes, and an explosion.
sox -n $fmt "$out/save_ok.wav" synth 0.12 pluck 523 : synth 0.12 pluck 659 : synth 0.3 pluck 784 fade q 0.005 0.3 0.2 gain -5
sox -n $fmt "$out/save_crash.wav" synth 0.45 brownnoise fade q 0.002 0.45 0.4 lowpass 700 gain -3
# Hit rats: a bonk, a scurry, a buzz for a wrong key, a rising chime for a speed-up.
sox -n $fmt "$out/hitrat_hit.wav" synth 0.1 sine 400-150 fade q 0.002 0.1 0.07 gain -4
sox -n $fmt "$out/hitrat_run.wav" synth 0.25 pinknoise tremolo 30 90 fade h 0.01 0.25 0.1 highpass 2000 gain -10
sox -n $fmt "$out/hitrat_err.wav" synth 0.15 sawtooth 120 fade q 0.005 0.15 0.1 gain -14
sox -n $fmt "$out/hitrat_upgrade.wav" synth 0.1 pluck 784 : synth 0.1 pluck 988 : synth 0.2 pluck 1175 fade q 0.005 0.2 0.15 gain -6
