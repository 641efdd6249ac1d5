#!/usr/bin/env bash
# What an embedded colour profile costs: quorrel-print opening and printing a 6000 x 4000 photo
# to the built-in PDF printer, the same pixels with and without an ICC profile (Adobe RGB,
# assigned by ImageMagick), as a JPEG (which goes into the PDF as it is), as a TIFF (decoded by
# the bundled plug-in, its pixels compressed into the PDF either way) and as a PNG (whose file
# without colour chunks goes into the PDF as its own compressed rows, while one with a profile
# is decoded: that pair measures the pass-through, not the profile). hyperfine runs each pair
# and reports mean and spread.
#
# Run by hand after a build:
#   bench/colour_profile.sh [build folder]
# Environment: RUNS (default 5), QUORREL_BENCH_WORK (where the pictures and the PDFs go;
# default $TMPDIR/quorrel-bench-colour, never the build folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="${QUORREL_BENCH_WORK:-${TMPDIR:-/tmp}/quorrel-bench-colour}"
runs="${RUNS:-5}"
mkdir -p "$work/home/runtime" && chmod 700 "$work/home/runtime"
# Nothing of the run goes into the home folder of whoever runs it.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
export XDG_RUNTIME_DIR="$work/home/runtime" QT_QPA_PLATFORM=offscreen
profile=/usr/share/color/icc/colord/AdobeRGB1998.icc

# The program folder in a copy of its own, with the bundled plug-ins as its plug-in folder.
program="$work/program"
rm -rf "$program" && cp -a "$build/bin" "$program"
printf '[Option]\r\nPluginPlace=1\r\nPluginPath=%s/plugins\r\n' "$program" > "$program/Quorrel.ini"

if [ ! -f "$work/photo.jpg" ]; then
  convert -seed 11 -size 6000x4000 plasma:fractal -blur 0x1 "$work/plasma.png"
  /usr/bin/python3 "$root/bench/make_photo.py" "$work/plasma.png" 6000 4000 "$work/photo.jpg"
  convert "$work/photo.jpg" -strip "$work/photo.png"
  # The same files with a profile: the JPEG's coded data untouched, the PNG's pixels the same.
  convert "$work/photo.jpg" -profile "$profile" "$work/photo-profile.jpg"
  convert "$work/photo.png" -profile "$profile" "$work/photo-profile.png"
fi
if [ ! -f "$work/photo-profile.tif" ]; then
  convert "$work/photo.png" -strip -compress none "$work/photo.tif"
  convert "$work/photo.tif" -profile "$profile" "$work/photo-profile.tif"
fi

print() { # picture
  echo "$program/quorrel-print --output $work/out.pdf --paper A4 --fill --center $1"
}
for kind in jpg tif png; do
  hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/$kind.md" \
    -n "$kind without profile" "$(print "$work/photo.$kind")" \
    -n "$kind with profile" "$(print "$work/photo-profile.$kind")"
done
cat "$work/jpg.md" "$work/tif.md" "$work/png.md"
