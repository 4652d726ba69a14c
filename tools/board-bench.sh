#!/usr/bin/env bash
# Benchmarks the typing board under Wine: the time from a typed character (a real key stroke) to
# the end of the board's repaint on a 24000-character and a 200-character lesson text, median and
# worst over a few thousand keystrokes; page turns are counted apart. Usage:
# tools/board-bench.sh [keystrokes per text, default 3000]. KL_BUILD_DIR: build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KL_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$build" --target board_bench lesson_data -j"$(nproc)" >/dev/null
source "$root/tools/xvfb.sh"
kl_start_xvfb
trap kl_stop_xvfb EXIT
cd "$build/Keyloom"  # the lessons are .\Tutorial\English.btf of the program folder
"$root/tools/wine-run.sh" "$build/tests/desk/board_bench.exe" "$@"
