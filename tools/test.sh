#!/usr/bin/env bash
# Builds Keyloom and its tests and runs the whole suite: the unit and end-to-end tests under Wine
# (on a virtual X display), the data checks, the check of the layers, and bounded fuzzing runs of
# the code-tips core and of the readers of outside files.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/build.sh"
source "$root/tools/xvfb.sh"
kl_start_xvfb
trap kl_stop_xvfb EXIT
mkdir -p "$root/build/screenshots"
# The prefix is made before the tests run in parallel.
"$root/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
python3 "$root/tools/check_strings.py" "$root"
python3 "$root/tools/check_layers.py" "$root"
if [ -x "$root/tools/quillet-fuzz.sh" ]; then "$root/tools/quillet-fuzz.sh" "${KL_FUZZ_SECONDS:-60}"; fi
if [ -x "$root/tools/readers-fuzz.sh" ]; then "$root/tools/readers-fuzz.sh" "${KL_READER_FUZZ_SECONDS:-15}"; fi
cd "$root/build"
ctest --output-on-failure -j"$(nproc)" --timeout 900
