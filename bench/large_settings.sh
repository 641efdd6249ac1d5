#!/usr/bin/env bash
# Start-up with a settings file of 100 MB (a normal file followed by a long comment block, as
# a careless tool might leave): the window's start-up (bench/startup_bench) and a dry run of
# quorrel-print, each on a copy of the build's program folder, against the same with the
# normal 14-line file. hyperfine reports the times.
# Run by hand after building:  [RUNS=10] [MB=100] bench/large_settings.sh [build folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d /tmp/quorrel-bench-XXXXXX)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_RUNTIME_DIR="$work/home/runtime" CUPS_SERVER="$work/no-cups.sock"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

settings=';comment\r\n\r\n[Option]\r\nXpos=1500\r\nYpos=1200\r\nXsize=9000\r\nYsize=7000\r\nCenter=1\r\nKeepRatio=1\r\nMaxPrint=0\r\nPluginPlace=0\r\nPluginPath=\r\nNotDupRun=0\r\nPrinterName=Quorrel PDF\r\n'
for size in small large; do
  cp -a "$build/bin" "$work/$size"
  rm -f "$work/$size/Quorrel.ini" "$work/$size/debug.log"
  printf "$settings" > "$work/$size/Quorrel.ini"
done
# Lines of 100 bytes after the keys, so that every key is found first and read in full.
python3 - "$work/large/Quorrel.ini" "${MB:-100}" <<'PY'
import sys
line = b";" + b"x" * 97 + b"\r\n"
with open(sys.argv[1], "ab") as f:
    f.write(line * (int(sys.argv[2]) * 1024 * 1024 // len(line)))
PY
convert -size 400x300 xc:teal "$work/picture.bmp"
ls -l "$work/small/Quorrel.ini" "$work/large/Quorrel.ini"
uptime
hyperfine -N --warmup 1 --runs "${RUNS:-10}" \
  "$build/bench/startup_bench $work/small" "$build/bench/startup_bench $work/large" \
  "$work/small/quorrel-print --dry-run $work/picture.bmp" \
  "$work/large/quorrel-print --dry-run $work/picture.bmp"
uptime
