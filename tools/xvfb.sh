# Sourced: makes sure DISPLAY names a running X server, starting a private Xvfb when there is
# none. KL_XVFB_PID is set when this script started one (stop it with kl_stop_xvfb).
kl_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  local n
  for n in $(seq 90 130); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    KL_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
    kill "$KL_XVFB_PID" 2>/dev/null || true
  done
  echo "no X display could be started" >&2
  return 1
}
kl_stop_xvfb() { [ -n "${KL_XVFB_PID:-}" ] && kill "$KL_XVFB_PID" 2>/dev/null || true; }
