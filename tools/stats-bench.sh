#!/usr/bin/env bash
# Benchmark of the statistics sheet under Wine: opened on action.dat files of 1,000, 10,000 and
# 100,000 exercises of eight users (or the counts given), one process per file: time to the
# painted sheet, to each page, the history's and rank's reload, and the process's peak memory.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/tools/xvfb.sh"
kl_start_xvfb
cmake --build "$here/build" --target bench_stats -j"${KL_BUILD_JOBS:-8}" >/dev/null
cd "$here/build/tests/dialogs"
for n in "${@:-1000 10000 100000}"; do
  for count in $n; do
    "$here/tools/wine-run.sh" ./bench_stats.exe "$count" | grep records
  done
done
kl_stop_xvfb
