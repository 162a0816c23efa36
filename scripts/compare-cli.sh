#!/bin/sh
# Shows whether two builds of huewick-cli print the same palettes, byte for byte: runs
# `palette SOURCE --format F` (ase through -o FILE, as it must be) for each format on the same
# sources with each build and prints, per format, how many of the outputs differ (0: the same).
# The sources: COUNT (default 1000) colours from a fixed sequence, with a few CSS texts and an
# alpha among them, the same on every run.
# Usage: [COUNT=1000] scripts/compare-cli.sh path/to/reference/huewick-cli path/to/new/huewick-cli
set -eu
[ $# -eq 2 ] || { echo "usage: $0 reference-huewick-cli new-huewick-cli" >&2; exit 2; }
reference=$(realpath "$1")
candidate=$(realpath "$2")
count=${COUNT:-1000}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Neither build may see the user's saved palettes or settings.
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config"
mkdir -p "$HOME"

# A linear congruential sequence of 24-bit colours; every 97th source is a CSS text instead.
awk -v n="$count" 'BEGIN {
  x = 12345
  for (i = 0; i < n; i++) {
    x = (x * 1103515245 + 12345) % 2147483648
    c = int(x / 128) % 16777216
    if (i % 97 == 3) printf "oklch(%d%% 0.%02d %d)\n", 20 + i % 70, i % 37, (i * 7) % 360
    else if (i % 89 == 5) printf "#%06X80\n", c
    else printf "#%06X\n", c
  }
}' >"$tmp/sources"

for format in json css gpl tokens tailwind ase; do
  differing=0
  i=0
  while IFS= read -r source; do
    i=$((i + 1))
    for build in reference candidate; do
      eval cli=\$$build
      if [ "$format" = ase ]; then
        rm -f "$tmp/$build.out"
        "$cli" palette "$source" --format ase -o "$tmp/$build.out" >/dev/null 2>"$tmp/$build.err" || true
      else
        "$cli" palette "$source" --format "$format" >"$tmp/$build.out" 2>"$tmp/$build.err" || true
      fi
    done
    if ! cmp -s "$tmp/reference.out" "$tmp/candidate.out" || ! cmp -s "$tmp/reference.err" "$tmp/candidate.err"; then
      differing=$((differing + 1))
      [ "$differing" -gt 1 ] || echo "  $format differs first on $source" >&2
    fi
  done <"$tmp/sources"
  echo "$format: $differing of $i outputs differ"
done
