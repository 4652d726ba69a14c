# Sourced: the test slots of a build folder. A window test runs in a slot of its own: a private
# Xvfb display and a private Wine prefix (own wineserver, registry, AppData and config.ini), so
# that window tests can run side by side. ctest hands out the slots (resource "kl_slot" in
# build/slots/resources.json) and tools/slot-run.sh runs a test in the slot it was given.
#
# kl_start_slots BUILD COUNT  copies BUILD/wineprefix (made and up to date) into
#                             BUILD/slots/<i>/prefix and starts each slot's Xvfb
# kl_stop_slots BUILD         ends each slot's Wine processes and its Xvfb
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# The files Wine installs once and only reads are shared with the prepared prefix (hard links);
# the registry, the ini files and everything a program may write are copied.
KL_SHARED_PREFIX_FILES='\./drive_c/windows/.*\.\(dll\|exe\|nls\|drv\|sys\|ocx\|cpl\|acm\|vxd\|tlb\|ds\)'

kl_copy_prefix() {
  local base=$1 dest=$2
  mkdir -p "$dest"
  # The folder itself stays: the wineserver's socket folder is named after it.
  find "$dest" -mindepth 1 -maxdepth 1 -exec rm -rf {} +
  cp -al "$base/." "$dest/"
  (cd "$base" && find . -type f ! -regex "$KL_SHARED_PREFIX_FILES" -print0 |
     xargs -0 -r cp -a --parents --remove-destination -t "$dest")
}

kl_start_slots() {
  local build=$1 count=$2 i dir specs=()
  kl_stop_slots "$build"
  mkdir -p "$build/slots"
  # The prepared prefix's wineserver writes its registry out when it ends.
  WINEPREFIX="$build/wineprefix" wineserver -w 2>/dev/null || true
  find "$build/slots" -mindepth 1 -maxdepth 1 ! -name '[0-9]*' -exec rm -rf {} +
  for dir in "$build/slots"/[0-9]*; do
    [ -d "$dir" ] && [ "${dir##*/}" -ge "$count" ] && rm -rf "$dir"
  done
  for ((i = 0; i < count; i++)); do
    dir=$build/slots/$i
    kl_copy_prefix "$build/wineprefix" "$dir/prefix"
    kl_launch_xvfb || return 1
    echo "$KL_XVFB_NEW_DISPLAY" >"$dir/display"
    echo "$KL_XVFB_NEW_PID" >"$dir/xvfb.pid"
    specs+=("{\"id\":\"$i\",\"slots\":1}")
  done
  local IFS=,
  echo "{\"version\":{\"major\":1,\"minor\":0},\"local\":[{\"kl_slot\":[${specs[*]}]}]}" \
    >"$build/slots/resources.json"
}

kl_stop_slots() {
  local build=$1 dir pid display
  for dir in "$build/slots"/[0-9]*; do
    [ -d "$dir" ] || continue
    WINEPREFIX="$dir/prefix" wineserver -k 2>/dev/null || true
    pid=$(cat "$dir/xvfb.pid" 2>/dev/null) || pid=
    display=$(cat "$dir/display" 2>/dev/null) || display=
    # Only the Xvfb this slot started (a run that was killed leaves its number behind).
    if [ -n "$pid" ] && [ -n "$display" ] &&
       tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q "^Xvfb $display "; then
      kill "$pid" 2>/dev/null || true
    fi
    rm -f "$dir/xvfb.pid" "$dir/display"
  done
  rm -f "$build/slots/resources.json"
}
