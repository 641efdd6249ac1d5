#!/usr/bin/env bash
# Prints a 6000 x 4000 JPEG to the built-in PDF printer with the program's print path and
# converts the same file to a PDF of the same size with img2pdf, in the same run: wall time
# (hyperfine), peak memory (GNU time), output sizes, and the program's own phase breakdown.
# Run by hand after a build:  bench/print_vs_img2pdf.sh [build-folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$build/bench/work"
mkdir -p "$work"
bench="$build/bench/print_bench"
jpg="$work/photo-6000x4000.jpg"
# A picture with detail everywhere, 300 pixels to the inch: 508 x 338.67 mm.
if [ ! -f "$jpg" ]; then
  convert -seed 11 -size 6000x4000 plasma:fractal -density 300 -units PixelsPerInch \
    -quality 92 "$jpg"
fi
w=508
h=338.6667

echo "== wall time =="
hyperfine --warmup 1 --runs 5 \
  -n quorrel "$bench $jpg $work/quorrel.pdf $w $h" \
  -n img2pdf "img2pdf -o $work/img2pdf.pdf $jpg"

echo "== peak memory (max resident) =="
/usr/bin/time -f "quorrel  %e s  %M KiB" "$bench" "$jpg" "$work/quorrel.pdf" "$w" "$h" >/dev/null
/usr/bin/time -f "img2pdf  %e s  %M KiB" img2pdf -o "$work/img2pdf.pdf" "$jpg"

echo "== sizes (bytes) =="
stat -c "%n %s" "$jpg" "$work/quorrel.pdf" "$work/img2pdf.pdf"

echo "== where the program's time and memory go =="
QUORREL_BENCH_PARTS=1 "$bench" "$jpg" "$work/quorrel.pdf" "$w" "$h"
