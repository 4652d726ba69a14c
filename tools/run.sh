#!/usr/bin/env bash
# Builds Keyloom and runs it under Wine on its bundled data. With no X display it runs on a
# virtual one for a few seconds and saves a screenshot to build/keyloom-screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/build.sh"
source "$root/tools/xvfb.sh"
headless=0
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then headless=1; fi
kl_start_xvfb
trap kl_stop_xvfb EXIT
# A new prefix takes a while to set up: do it before the program starts.
"$root/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
if [ $headless -eq 0 ]; then
  exec "$root/tools/wine-run.sh" "$root/build/Keyloom/Keyloom.exe"
fi
"$root/tools/wine-run.sh" "$root/build/Keyloom/Keyloom.exe" &
pid=$!
# Wait for the main window (or whatever the program shows first), then let it paint.
for _ in $(seq 60); do
  xwininfo -root -tree 2>/dev/null | grep -q '("keyloom.exe"' && break
  sleep 0.5
done
sleep "${KL_SHOT_DELAY:-3}"
import -window root "$root/build/keyloom-screenshot.png"
echo "screenshot: $root/build/keyloom-screenshot.png"
WINEPREFIX="$root/build/wineprefix" wineserver -k 2>/dev/null || true
wait $pid 2>/dev/null || true
