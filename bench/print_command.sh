#!/usr/bin/env bash
# quorrel-print as a user runs it (the whole process: start, plug-in scan in the plug-in hosts,
# loading, layout, the PDF printer) against img2pdf on the same pictures, on A4 with the
# picture filling the sheet (img2pdf: --fit fill), interleaved round by round: wall time, the
# peak memory of the whole process tree, and the sizes of the PDFs.
#
# Run by hand after a build:
#   bench/print_command.sh [build folder] [another build folder to compare, such as main's]
# Environment: ROUNDS (default 5), CPUS (a taskset list such as 0-3; default: all),
# CASES (default: every case below), IMG2PDF=no (leave img2pdf out: the ratios are then to the
# other build), QUORREL_BENCH_WORK (where the pictures and the PDFs go;
# default $TMPDIR/quorrel-bench, never the build folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
other="${2:+$(cd "$2" && pwd)}"
work="${QUORREL_BENCH_WORK:-${TMPDIR:-/tmp}/quorrel-bench}"
mkdir -p "$work/out" "$work/home"
rounds="${ROUNDS:-5}"
cases="${CASES:-jpeg-0.3 jpeg-24 jpeg-100 png-24 png-24-profile tiff-24 webp-24 sizes}"
runner=(/usr/bin/python3 "$root/bench/run_peers.py" --rounds "$rounds" ${CPUS:+--cpus "$CPUS"})

# Nothing of the run goes into the home folder of whoever runs it.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_STATE_HOME="$work/home/state"
export XDG_RUNTIME_DIR="$work/home/runtime" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A photo: fractal colour fields at 6000 x 4000, 300 pixels to the inch; the other sizes are
# scaled from it.
photo() { # width height file
  if [ ! -f "$work/plasma.png" ]; then
    convert -seed 11 -size 6000x4000 plasma:fractal -blur 0x1 "$work/plasma.png"
  fi
  [ -f "$3" ] || /usr/bin/python3 "$root/bench/make_photo.py" "$work/plasma.png" "$1" "$2" "$3"
}
# A PNG with all its pixels in one IDAT chunk (ImageMagick splits them).
one_idat_png() { # source file
  [ -f "$2" ] || /usr/bin/python3 - "$1" "$2" <<'EOF'
import struct, subprocess, sys, zlib
w, h = (int(v) for v in subprocess.check_output(
    ["identify", "-format", "%w %h", sys.argv[1]]).split())
rgb = subprocess.check_output(["convert", sys.argv[1], "-depth", "8", "rgb:-"])
rows = bytearray()
for y in range(h):
    rows += b"\x00" + rgb[y * w * 3:(y + 1) * w * 3]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
with open(sys.argv[2], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))
EOF
}

# The same PNG with an iCCP chunk (Adobe RGB's profile) right after its header.
profiled_png() { # source file
  [ -f "$2" ] || /usr/bin/python3 - "$1" "$2" /usr/share/color/icc/colord/AdobeRGB1998.icc <<'EOF'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
icc = open(sys.argv[3], "rb").read()
body = b"Adobe RGB\0\0" + zlib.compress(icc)
chunk = struct.pack(">I", len(body)) + b"iCCP" + body + struct.pack(
    ">I", zlib.crc32(b"iCCP" + body) & 0xFFFFFFFF)
open(sys.argv[2], "wb").write(data[:33] + chunk + data[33:])
EOF
}

quorrel_run() { # build picture output
  echo "$1/bin/quorrel-print" --paper A4 --fill --center --output "$3" "$2"
}
img2pdf_run() { # picture output
  echo img2pdf --pagesize A4 --fit fill -o "$2" "$1"
}

peers() { # label picture
  local label="$1" picture="$2"
  echo "== $label: $(basename "$picture"), $(stat -c %s "$picture") bytes, $(identify -format '%wx%h' "$picture") =="
  local args=(--name quorrel -- $(quorrel_run "$build" "$picture" "$work/out/$label-quorrel.pdf"))
  if [ -n "$other" ]; then
    args+=(--name other-build -- $(quorrel_run "$other" "$picture" "$work/out/$label-other.pdf"))
  fi
  if [ "${IMG2PDF:-yes}" != no ] || [ -z "$other" ]; then
    args+=(--name img2pdf -- $(img2pdf_run "$picture" "$work/out/$label-img2pdf.pdf"))
  fi
  "${runner[@]}" "${args[@]}"
  for peer in quorrel other img2pdf; do
    [ ! -f "$work/out/$label-$peer.pdf" ] || stat -c "  %n %s" "$work/out/$label-$peer.pdf"
  done
}

uptime
for c in $cases; do
  case "$c" in
  jpeg-0.3) photo 672 448 "$work/photo-0.3mp.jpg"; peers jpeg-0.3 "$work/photo-0.3mp.jpg" ;;
  jpeg-24) photo 6000 4000 "$work/photo-24mp.jpg"; peers jpeg-24 "$work/photo-24mp.jpg" ;;
  jpeg-100) photo 12240 8160 "$work/photo-100mp.jpg"; peers jpeg-100 "$work/photo-100mp.jpg" ;;
  png-24)
    photo 6000 4000 "$work/photo-24mp.jpg"
    one_idat_png "$work/photo-24mp.jpg" "$work/photo-24mp.png"
    peers png-24 "$work/photo-24mp.png" ;;
  png-24-profile)
    photo 6000 4000 "$work/photo-24mp.jpg"
    one_idat_png "$work/photo-24mp.jpg" "$work/photo-24mp.png"
    profiled_png "$work/photo-24mp.png" "$work/photo-24mp-profile.png"
    peers png-24-profile "$work/photo-24mp-profile.png" ;;
  tiff-24)
    photo 6000 4000 "$work/photo-24mp.jpg"
    [ -f "$work/photo-24mp.tif" ] || convert "$work/photo-24mp.jpg" -compress lzw "$work/photo-24mp.tif"
    peers tiff-24 "$work/photo-24mp.tif" ;;
  webp-24)
    photo 6000 4000 "$work/photo-24mp.jpg"
    [ -f "$work/photo-24mp.webp" ] || convert "$work/photo-24mp.jpg" -quality 90 "$work/photo-24mp.webp"
    peers webp-24 "$work/photo-24mp.webp" ;;
  sizes)
    # The PDF's size for four kinds of picture through the plug-ins' pixel path (TIFF,
    # LZW), against zlib at level 6 after PNG's filters (the PNG that ImageMagick writes).
    photo 6000 4000 "$work/photo-24mp.jpg"
    [ -f "$work/kind-photo.tif" ] || convert "$work/photo-24mp.jpg" -resize 3000x2000 "$work/kind-photo.tif"
    [ -f "$work/kind-flat.tif" ] || convert -size 3000x2000 xc:white -fill '#3060c0' \
      -draw 'rectangle 200,200 1400,1200' -fill '#e04020' -draw 'circle 2000,1000 2000,1600' \
      -fill black -draw 'line 0,1900 2999,100' -type TrueColor "$work/kind-flat.tif"
    [ -f "$work/kind-palette.tif" ] || convert "$work/photo-24mp.jpg" -resize 3000x2000 \
      -dither FloydSteinberg -colors 16 -type Palette "$work/kind-palette.tif"
    [ -f "$work/kind-grey.tif" ] || convert "$work/photo-24mp.jpg" -resize 3000x2000 \
      -colorspace Gray -type Grayscale "$work/kind-grey.tif"
    for kind in photo flat palette grey; do
      tif="$work/kind-$kind.tif"
      "$build/bin/quorrel-print" --paper A4 --fill --center \
        --output "$work/out/size-$kind-quorrel.pdf" "$tif"
      if [ -n "$other" ]; then
        "$other/bin/quorrel-print" --paper A4 --fill --center \
          --output "$work/out/size-$kind-other.pdf" "$tif"
      fi
      convert "$tif" -define png:compression-level=6 "$work/out/size-$kind-zlib6.png"
      echo "  $kind: quorrel $(stat -c %s "$work/out/size-$kind-quorrel.pdf")" \
        "${other:+other-build $(stat -c %s "$work/out/size-$kind-other.pdf") }" \
        "zlib-6 PNG $(stat -c %s "$work/out/size-$kind-zlib6.png") bytes"
    done ;;
  esac
done
uptime
