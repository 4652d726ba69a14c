#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build, run and test Keyloom, and prepares the
# project's own Wine prefix. Safe to run again: it installs only what is missing.
set -euo pipefail

need=(g++-mingw-w64-i686 cmake make googletest wine wine64 wine32:i386 xvfb xauth x11-utils xdotool
      imagemagick fonts-wqy-microhei fonts-liberation fonts-wine rime-data-wubi wamerican sox timidity
      python3 clang libclang-rt-14-dev locales-all bible-kjv bible-kjv-text fortunes-zh
      cups printer-driver-cups-pdf libcups2:i386 poppler-utils fp-utils)

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then dpkg --add-architecture i386; fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
echo "setup: packages ready"
