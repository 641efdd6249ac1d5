#!/usr/bin/env bash
# What an embedded colour profile costs: quorrel-print opening and printing a 6000 x 4000 photo
# to the built-in PDF printer, the same pixels with and without an ICC profile (Adobe RGB,
# assigned by ImageMagick), as a JPEG (which goes into the PDF as it is), as a TIFF (decoded by
# the bundled plug-in, its pixels compressed into the PDF either way) and as a PNG (whose file
# without colour chunks goes into the PDF as its own compressed rows, while one with a profile
# is decoded: that pair measures the pass-through, not the profile). Two pairs whose files are
# decoded either way measure the conversion itself: a CMYK JPEG recoded with arithmetic coding
# (so that it cannot go into the PDF as it is) without a profile (Qt's reader guesses at the
# inks) and with one (libjpeg and Little CMS), and a 16-bit PNG with an iCCP chunk of sRGB's
# profile (scaled to 8 bits) and with a gAMA chunk (converted to sRGB at 16 bits). hyperfine runs each pair and
# reports mean and spread.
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

if [ ! -f "$work/cmyk-profile.jpg" ]; then
  cmyk=/usr/share/color/icc/ghostscript/ps_cmyk.icc
  convert "$work/photo.png" -colorspace CMYK -quality 92 "$work/cmyk-plain.jpg"
  convert "$work/cmyk-plain.jpg" -profile "$cmyk" "$work/cmyk-profiled.jpg"
  jpegtran -arithmetic -copy all "$work/cmyk-plain.jpg" > "$work/cmyk.jpg"
  jpegtran -arithmetic -copy all "$work/cmyk-profiled.jpg" > "$work/cmyk-profile.jpg"
fi
if [ ! -f "$work/deep-profile.png" ]; then
  convert "$work/photo.png" -strip -depth 16 "$work/deep-plain.png"
  # One colour chunk right after the header: iCCP (sRGB's profile) or gAMA (1/2.2).
  /usr/bin/python3 - "$work/deep-plain.png" "$work/deep.png" "$work/deep-profile.png" \
    /usr/share/color/icc/colord/sRGB.icc <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
icc = open(sys.argv[4], "rb").read()
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
header_end = 8 + 8 + 13 + 4
for path, extra in ((sys.argv[2], chunk(b"iCCP", b"sRGB\0\0" + zlib.compress(icc))),
                    (sys.argv[3], chunk(b"gAMA", struct.pack(">I", 45455)))):
    open(path, "wb").write(data[:header_end] + extra + data[header_end:])
PY
fi

print() { # picture
  echo "$program/quorrel-print --output $work/out.pdf --paper A4 --fill --center $1"
}
for kind in jpg tif png; do
  hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/$kind.md" \
    -n "$kind without profile" "$(print "$work/photo.$kind")" \
    -n "$kind with profile" "$(print "$work/photo-profile.$kind")"
done
hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/cmyk.md" \
  -n "CMYK jpg without profile" "$(print "$work/cmyk.jpg")" \
  -n "CMYK jpg with profile" "$(print "$work/cmyk-profile.jpg")"
hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/deep.md" \
  -n "16-bit png, iCCP chunk" "$(print "$work/deep.png")" \
  -n "16-bit png, gAMA chunk" "$(print "$work/deep-profile.png")"
cat "$work/jpg.md" "$work/tif.md" "$work/png.md" "$work/cmyk.md" "$work/deep.md"
