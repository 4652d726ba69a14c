#!/usr/bin/env bash
# Builds Keyloom and its tests and runs the whole suite: the unit and end-to-end tests under Wine
# (on virtual X displays), the data checks, the check of the layers, and bounded fuzzing runs of
# the code-tips core and of the readers of outside files.
# Window tests run side by side, each in a test slot of its own (a private Xvfb display and Wine
# prefix, tools/slots.sh): KL_TEST_SLOTS slots (default half the cores, at most 8).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build
bash "$root/tools/build.sh"
source "$root/tools/slots.sh"
kl_start_xvfb
kl_stop_wine() { WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true; }
trap 'kl_stop_slots "$build"; kl_stop_wine; kl_stop_xvfb' EXIT
mkdir -p "$build/screenshots"
# The prefix is made before the tests run in parallel.
"$root/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
python3 "$root/tools/check_strings.py" "$root"
python3 "$root/tools/check_layers.py" "$root"
if [ -x "$root/tools/quillet-fuzz.sh" ]; then "$root/tools/quillet-fuzz.sh" "${KL_FUZZ_SECONDS:-60}"; fi
if [ -x "$root/tools/readers-fuzz.sh" ]; then "$root/tools/readers-fuzz.sh" "${KL_READER_FUZZ_SECONDS:-15}"; fi
slots=${KL_TEST_SLOTS:-$(( $(nproc) / 2 ))}
if [ "$slots" -gt 8 ] && [ -z "${KL_TEST_SLOTS:-}" ]; then slots=8; fi
if [ "$slots" -lt 1 ]; then slots=1; fi
kl_start_slots "$build" "$slots"
# The tests without windows share build/wineprefix. Its wineserver stays up while they come and
# go (a test started just as the server was shutting down would lose its connection), and its
# services start here: started by a test, they would hold that test's output open until the end.
WINEPREFIX="$build/wineprefix" wineserver -p30 >/dev/null 2>&1 || true
"$root/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 900 --resource-spec-file "$build/slots/resources.json"
