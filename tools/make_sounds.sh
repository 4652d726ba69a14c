#!/bin/sh
# Synthesises the nine interface sounds of the built-in look into OUT_DIR (short 16-bit mono
# 22050 Hz WAV files made with sox; nothing is sampled from anywhere).
#   make_sounds.sh OUT_DIR
set -e
out="$1"
[ -n "$out" ] || { echo "usage: $0 OUT_DIR" >&2; exit 2; }
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"

# A soft tick when the pointer enters a desk button.
sox -n $fmt "$out/iconhover.wav" synth 0.04 sine 1800 fade q 0.002 0.04 0.03 gain -12
# Result sounds: a falling pair, a rising pair, a rising major arpeggio.
sox -n $fmt "$out/ResultBad.wav" synth 0.22 sine 392 : synth 0.3 sine 294 fade q 0.01 0.3 0.15 gain -6
sox -n $fmt "$out/ResultGood.wav" synth 0.15 pluck 523 : synth 0.3 pluck 784 fade q 0.005 0.3 0.2 gain -4
sox -n $fmt "$out/ResultVeryGood.wav" synth 0.12 pluck 523 : synth 0.12 pluck 659 : synth 0.12 pluck 784 : synth 0.4 pluck 1047 fade q 0.005 0.4 0.3 gain -4
# Windows opening and closing: short sweeps up and down.
sox -n $fmt "$out/WndOpen.wav" synth 0.18 sine 300-900 fade h 0.02 0.18 0.08 gain -10
sox -n $fmt "$out/WndClose.wav" synth 0.18 sine 900-300 fade h 0.02 0.18 0.08 gain -10
# A menu sliding out: a brief filtered noise swish.
sox -n $fmt "$out/MenuExpand.wav" synth 0.15 pinknoise fade h 0.03 0.15 0.1 highpass 1500 gain -14
# Turning a page: two quick noise rustles.
sox -n $fmt "$out/flippage.wav" synth 0.08 brownnoise : synth 0.1 pinknoise fade h 0.01 0.1 0.05 bandpass 2500 1000h gain -10
# A key strike: a very short click.
sox -n $fmt "$out/Strike.wav" synth 0.025 square 1200 gain -16 fade q 0.001 0.025 0.02 lowpass 4000
