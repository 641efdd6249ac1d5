#!/usr/bin/env bash
# Decoding a 6000 x 4000 PNG through the bundled PNG plug-in, in the program's own process and
# through the plug-in host: the plug-in's call alone, and the program's whole load of the
# picture (the call and the picture object made from its blocks; through the host, the rows
# read out of the host's memory and, as host-file, through the shared memory file). The peak memory of each way,
# then their times with hyperfine.
# Run by hand after building:  [RUNS=15] bench/plugin_host.sh [build folder, default build]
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
uptime
commands=()
for what in call load; do
  ways="in-process host"
  [ "$what" = load ] && ways="$ways host-file"
  for way in $ways; do
    echo "$way $what: $("$tool" "$way" "$what" "$build/bin" "$plugin" "$picture" memory)"
    commands+=("$tool $way $what $build/bin $plugin $picture")
  done
done
hyperfine -N --warmup 2 --runs "${RUNS:-15}" "${commands[@]}"
uptime
