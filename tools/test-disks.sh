#!/usr/bin/env bash
# Memory file systems for the tests of a full disk and of kills in the middle of a write:
#     tools/test-disks.sh mount|unmount <folder>
# <folder>/full is a 256 KB disk that those tests fill to the last byte; <folder>/fast an 8 MB one
# where writes cost no disk time, so that a kill lands inside a write more often. ctest mounts them
# before those tests and unmounts them after. Where nothing may be mounted the folders stay plain
# folders: the tests of a full disk then skip and the kill test runs on the plain folder.
set -uo pipefail
action=${1:?mount or unmount}
root=${2:?folder}
for disk in full fast; do
  dir="$root/$disk"
  if mountpoint -q "$dir" 2>/dev/null; then umount "$dir" 2>/dev/null || umount -l "$dir"; fi
  [ "$action" = mount ] || continue
  mkdir -p "$dir"
  size=256k
  [ "$disk" = fast ] && size=8m
  if ! mount -t tmpfs -o "size=$size,mode=1777" "keyloom_test_$disk" "$dir" 2>/dev/null; then
    echo "test-disks: cannot mount $dir; the tests of a full disk skip" >&2
  fi
done
exit 0
