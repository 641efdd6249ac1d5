#!/usr/bin/env bash
# Prints a 6000 x 4000 JPEG to the built-in PDF printer with the program's print path and
# converts the same file to a PDF of the same size with img2pdf, in the same run: wall time
# (hyperfine), peak memory (GNU time), output sizes, and the program's own phase breakdown.
# The same picture as a PNG takes the other path, its pixels compressed into the PDF; img2pdf
# gets it too.
# Run by hand after a build:  bench/print_vs_img2pdf.sh [build-folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$build/bench/work"
mkdir -p "$work"
bench="$build/bench/print_bench"
jpg="$work/photo-6000x4000.jpg"
png="$work/photo-6000x4000.png"
# A picture with detail everywhere, 300 pixels to the inch: 508 x 338.67 mm.
if [ ! -f "$jpg" ]; then
  convert -seed 11 -size 6000x4000 plasma:fractal -density 300 -units PixelsPerInch \
    -quality 92 "$jpg"
fi
if [ ! -f "$png" ]; then
  convert "$jpg" -define png:compression-level=6 "$png"
fi
w=508
h=338.6667

for picture in "$jpg" "$png"; do
  name="$(basename "$picture")"
  echo "==== $name ($(stat -c %s "$picture") bytes) ===="
  echo "== wall time =="
  hyperfine --warmup 1 --runs 5 \
    -n quorrel "$bench $picture $work/quorrel.pdf $w $h" \
    -n img2pdf "img2pdf -o $work/img2pdf.pdf $picture"

  echo "== peak memory (max resident) =="
  /usr/bin/time -f "quorrel  %e s  %M KiB" "$bench" "$picture" "$work/quorrel.pdf" "$w" "$h" >/dev/null
  /usr/bin/time -f "img2pdf  %e s  %M KiB" img2pdf -o "$work/img2pdf.pdf" "$picture"

  echo "== sizes (bytes) =="
  stat -c "%n %s" "$picture" "$work/quorrel.pdf" "$work/img2pdf.pdf"

  echo "== where the program's time and memory go (zlib levels 1 and 6 alone) =="
  QUORREL_BENCH_PARTS=1,6 "$bench" "$picture" "$work/quorrel.pdf" "$w" "$h"
done
