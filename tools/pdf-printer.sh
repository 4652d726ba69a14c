#!/usr/bin/env bash
# A PDF printer for the tests that print: makes sure the CUPS scheduler runs (started without
# systemd when it does not), makes a cups-pdf queue QUEUE whose PDF files land in OUTDIR, and runs
# the command with that queue as the default printer (LPDEST, which Wine's printing follows).
# The scheduler must run before a Windows program starts: Wine reads the printers at start-up.
#
#   tools/pdf-printer.sh QUEUE OUTDIR [COMMAND ARGS...]
#
# Each build folder uses a queue of its own, so test runs of several clones never share one.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 QUEUE OUTDIR [COMMAND ARGS...]" >&2
  exit 2
fi
queue=$1
outdir=$2
shift 2
case "$queue" in
  *[!A-Za-z0-9_]*|'') echo "pdf-printer: bad queue name '$queue'" >&2; exit 2 ;;
esac

running() { LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; }
if ! running; then
  setsid /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 &
  for _ in $(seq 100); do running && break; sleep 0.1; done
  running || { echo "pdf-printer: the CUPS scheduler did not start" >&2; exit 1; }
fi

mkdir -p "$outdir"
outdir=$(cd "$outdir" && pwd)
# cups-pdf reads the configuration named after the device's queue: cups-pdf:/QUEUE.
conf=/etc/cups/cups-pdf-$queue.conf
want="Out $outdir"
if ! grep -qxF "$want" "$conf" 2>/dev/null; then
  sed "s|^Out .*|$want|" /etc/cups/cups-pdf.conf > "$conf.tmp"
  grep -qxF "$want" "$conf.tmp" || echo "$want" >> "$conf.tmp"
  mv "$conf.tmp" "$conf"
fi
if ! LC_ALL=C lpstat -p "$queue" >/dev/null 2>&1; then
  lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o PageSize=A4 2>/dev/null
fi
LC_ALL=C lpstat -p "$queue" >/dev/null 2>&1 || { echo "pdf-printer: queue $queue was not made" >&2; exit 1; }

[ $# -eq 0 ] && exit 0
export LPDEST=$queue PRINTER=$queue
exec "$@"
