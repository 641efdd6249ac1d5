#!/usr/bin/env bash
# Decoding a 6000 x 4000 PNG through the bundled PNG plug-in, in the program's own process and
# through the plug-in host: the peak memory of each way, then their times with hyperfine.
# Run by hand after building:  bench/plugin_host.sh [build folder, default build]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

picture="$work/picture.png"
# Noise over a gradient: a photograph's worth of detail for the decoder.
convert -size 6000x4000 gradient:red-blue -attenuate 0.2 +noise Gaussian -depth 8 "$picture"
tool="$build/bench/plugin_decode_bench"
plugin="$build/bin/plugins/ifpng.spi"
echo "bitmap: $((6000 * 3 * 4000 / 1024 / 1024)) MiB"
for way in in-process host; do
  echo "$way: $("$tool" "$way" "$build/bin" "$plugin" "$picture")"
done
hyperfine -N --warmup 2 --runs 15 \
  "$tool in-process $build/bin $plugin $picture" \
  "$tool host $build/bin $plugin $picture"
