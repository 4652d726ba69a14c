#!/usr/bin/env bash
# Benchmarks of the typing desk under Wine: start to a painted desk with a remembered user (median
# over 10 warm starts) and keystroke to repaint (median over 200 keys of a lesson).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/xvfb.sh"
kl_start_xvfb
cmake --build "$here/build" --target bench_desk -j"$(nproc)" >/dev/null
cd "$here/build/tests/e2e"
"$here/tools/wine-run.sh" ./bench_desk.exe --gtest_brief=1 | grep -E "median|FAIL"
kl_stop_xvfb
