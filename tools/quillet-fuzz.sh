#!/usr/bin/env bash
# Fuzzes Quillet's core natively with libFuzzer under AddressSanitizer and UndefinedBehavior-
# Sanitizer: arbitrary tables and key sequences, the fast search checked against the plain linear scan.
# Usage: tools/quillet-fuzz.sh [seconds]   (default 60; QUILLET_FUZZ_DIR sets the work folder)
# Exits non-zero when the fuzzer finds a crash, a sanitizer report or a difference.
set -euo pipefail
seconds=${1:-60}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=${QUILLET_FUZZ_DIR:-$repo/build/quillet-fuzz}
mkdir -p "$work/corpus" "$work/seeds"

src=(core/CodeTable.cpp core/Search.cpp core/Module.cpp reference/ReferenceSearch.cpp)
clang++ -std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I "$repo/codetips" "${src[@]/#/$repo/codetips/}" "$repo/tests/codetips/quillet_fuzz.cpp" \
  -o "$work/quillet_fuzz"

# Seeds: every fixture table, followed by a few keystrokes and word look-ups.
python3 - "$repo/tests/fixtures/codetips" "$work/seeds" <<'PY'
import os, sys
src, out = sys.argv[1], sys.argv[2]
for name in sorted(os.listdir(src)):
    if not name.endswith(".ct"):
        continue
    table = open(os.path.join(src, name), "rb").read()[:65535]
    ops = b"abcd\x08e\x1bca\x0d5 trnt\xf1kh\xf0\x04\xd6\xd0\xb9\xfa" + b"\xf0\x02\xce\xd2"
    with open(os.path.join(out, name + ".seed"), "wb") as f:
        f.write(len(table).to_bytes(2, "little") + table + ops)
PY

cd "$work"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
./quillet_fuzz -max_total_time="$seconds" -max_len=16384 -timeout=20 -rss_limit_mb=2048 \
  -artifact_prefix="$work/" -print_final_stats=1 corpus seeds
