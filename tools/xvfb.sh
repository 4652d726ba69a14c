# Sourced: virtual X displays for the program and its tests.
#
# kl_launch_xvfb starts a private Xvfb on a display number nobody uses and sets KL_XVFB_NEW_PID
# and KL_XVFB_NEW_DISPLAY (":N"). Other runs on this machine start theirs at the same time: a
# number whose X lock file exists is skipped, and a server counts as ours only when it is still
# running and its lock file holds its process id (of two servers started on one number, X lets
# only one keep it).
kl_launch_xvfb() {
  local n pid _
  for n in $(seq 90 999); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$pid" ] &&
         xdpyinfo -display ":$n" >/dev/null 2>&1; then
        KL_XVFB_NEW_PID=$pid
        KL_XVFB_NEW_DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  echo "no X display could be started" >&2
  return 1
}

# Makes sure DISPLAY names a running X server, starting a private Xvfb when there is none.
# KL_XVFB_PID is set when this script started one (stop it with kl_stop_xvfb).
kl_start_xvfb() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then return 0; fi
  kl_launch_xvfb || return 1
  KL_XVFB_PID=$KL_XVFB_NEW_PID
  export DISPLAY=$KL_XVFB_NEW_DISPLAY
}
kl_stop_xvfb() { [ -n "${KL_XVFB_PID:-}" ] && kill "$KL_XVFB_PID" 2>/dev/null || true; }
