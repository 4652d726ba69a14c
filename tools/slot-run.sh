#!/usr/bin/env bash
# Runs a window test under Wine (tools/wine-run.sh) in the slot ctest gave it: that slot's X
# display and Wine prefix (see tools/slots.sh). Usage: slot-run.sh BUILD program [args...]
#
# Without a slot (ctest run by hand without the slots' resource file) the test runs on the
# shell's DISPLAY in the build's own prefix, one window test at a time.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift

slot=
for ((g = 0; g < ${CTEST_RESOURCE_GROUP_COUNT:-0}; g++)); do
  kind=CTEST_RESOURCE_GROUP_$g
  if [ "${!kind}" = kl_slot ]; then
    given=CTEST_RESOURCE_GROUP_${g}_KL_SLOT   # "id:3,slots:1"
    slot=${!given#id:}
    slot=${slot%%,*}
  fi
done

if [ -z "$slot" ]; then
  exec flock -o "$build/window-tests.lock" "$here/tools/wine-run.sh" "$@"
fi

dir=$build/slots/$slot
if [ ! -f "$dir/display" ] || [ ! -d "$dir/prefix" ]; then
  echo "slot $slot is not ready: tools/test.sh prepares the slots (tools/slots.sh)" >&2
  exit 1
fi
export DISPLAY
DISPLAY=$(cat "$dir/display")
export KEYLOOM_WINEPREFIX=$dir/prefix
# Each test starts on a slot without windows or processes of the test before it (which may have
# been ended by a time-out), and leaves none behind.
kl_end_slot() { WINEPREFIX=$KEYLOOM_WINEPREFIX wineserver -k 2>/dev/null; WINEPREFIX=$KEYLOOM_WINEPREFIX wineserver -w 2>/dev/null; }
kl_end_slot
"$here/tools/wine-run.sh" "$@"
rc=$?
kl_end_slot
exit $rc
