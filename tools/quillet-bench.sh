#!/usr/bin/env bash
# Benchmarks Quillet's searches on the shipped Wubi 86 table under Wine: the median and worst
# time of FeedKey (every code prefix of the table) and GetWordCode (every word), fast search
# and the plain linear scan side by side. Usage: tools/quillet-bench.sh [--all]
# (--all times the reference on every prefix too: about half an hour.) KL_BUILD_DIR: build folder.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KL_BUILD_DIR:-$root/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
fi
cmake --build "$build" --target quillet_bench quillet_table -j"$(nproc)" >/dev/null
cd "$build/Keyloom"  # the table is .\IMECodeTips\五笔86版.ct of the program folder
exec "$root/tools/wine-run.sh" "$build/codetips/quillet_bench.exe" "$@"
