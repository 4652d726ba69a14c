#!/usr/bin/env bash
# Fuzzes the readers of outside files in process under Wine: lesson sets in both forms with their
# code files and key layouts, input-method keyboard layouts (.ikbl) on the desk's keyboard with the
# key references of lesson texts, test texts and lesson texts laid out on the typing board, the
# word list, the program's code table, user.dat and action.dat, skin.ini and its bitmaps, the
# string file, Quillet's table and the print templates. Each reader runs in
# its own process on mutants of the shipped files; a crash or a round that takes more than 2 s of
# processor time (a hang) ends that reader's run and leaves the mutant in the work folder (crash-* or hang-*).
# Usage: tools/readers-fuzz.sh [seconds-per-reader] [reader...]   (default 60 s, every reader)
#   KL_READER_FUZZ_JOBS  readers run at the same time (default: half the cores rounded up, at most 8)
#   KL_READER_FUZZ_SEED  first seed (default: the time); READERS_FUZZ_DIR the work folder
# Replay a saved mutant: wine build/fuzz/readers_fuzz.exe <reader> --replay <file> <program folder> <work folder>
# Needs a build first (bash tools/build.sh). Exits non-zero when any reader crashed or hung.
set -euo pipefail
seconds=${1:-60}
shift || true
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$repo/build/fuzz/readers_fuzz.exe
work=${READERS_FUZZ_DIR:-$repo/build/readers-fuzz}
[ -f "$exe" ] || { echo "readers-fuzz: $exe is missing; run tools/build.sh first" >&2; exit 1; }
source "$repo/tools/xvfb.sh"
kl_start_xvfb
trap kl_stop_xvfb EXIT
cores=$(nproc)
half=$(( (cores + 1) / 2 ))
jobs=${KL_READER_FUZZ_JOBS:-$(( half > 8 ? 8 : half ))}
seed=${KL_READER_FUZZ_SEED:-$(date +%s)}
winpath() { echo "Z:${1//\//\\}"; }
mkdir -p "$work"
"$repo/tools/wine-run.sh" cmd /c exit >/dev/null 2>&1 || true
if [ $# -gt 0 ]; then readers=("$@"); else
  mapfile -t readers < <("$repo/tools/wine-run.sh" "$exe" --list | tr -d '\r')
fi

run_one() {
  local reader=$1 n=$2
  local dir=$work/$reader
  rm -rf "$dir" && mkdir -p "$dir"
  "$repo/tools/wine-run.sh" "$exe" "$reader" "$seconds" "$((seed + n))" \
    "$(winpath "$repo/build/Keyloom")" "$(winpath "$dir/files")" >"$dir/log.txt" 2>&1
}
echo "readers-fuzz: ${#readers[@]} readers, $seconds s each, $jobs at a time, seeds from $seed"
pids=() names=() failed=0 n=0
for reader in "${readers[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
  run_one "$reader" "$n" & pids+=($!) names+=("$reader")
  n=$((n + 1))
done
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  echo "  ${names[$i]}: $status: $(tr -d '\r' < "$work/${names[$i]}/log.txt" | tail -n 3 | tr '\n' ' ')"
done
if [ "$failed" -ne 0 ]; then
  echo "readers-fuzz: a reader crashed or hung; the mutants are in $work/<reader>/" >&2
  echo "  replay one: tools/wine-run.sh $exe <reader> --replay <mutant> $(winpath "$repo/build/Keyloom") $(winpath "$work/replay")" >&2
  exit 1
fi
