#!/bin/bash
# The cost of an image's colours: decoding and extraction timed apart (huewick-image-bench) on a
# 24-megapixel JPEG photo and a 4K PNG screenshot, beside ImageMagick's own 8-colour
# quantisation of the same files in the same run. The images are made with ImageMagick in a
# temporary folder. Usage: scripts/measure-image.sh [BUILD_DIR]
set -eu
build=${1:-build}
bench=$build/bench/huewick-image-bench
[ -x "$bench" ] || { echo "build $bench first (cmake --build $build --target huewick-image-bench)" >&2; exit 1; }
command -v convert >/dev/null || { echo "needs ImageMagick (convert)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A photo-like 6000 × 4000 JPEG: a sky gradient, sea, hills, a sun, grain.
convert -size 6000x4000 gradient:'#F4A259-#5B3A8C' \
  \( -size 6000x1100 gradient:'#2E6F95-#173F5F' \) -geometry +0+2900 -composite \
  \( -size 6000x700 xc:none -fill '#3B7A3B' -draw "ellipse 1500,700 2600,560 180,360" \
     -draw "ellipse 4700,700 2200,420 180,360" \) -geometry +0+2250 -composite \
  -fill '#FFD166' -draw "circle 4100,1700 4100,2040" -attenuate 0.6 +noise Gaussian -blur 0x1.5 \
  -quality 90 "$tmp/photo-24mp.jpg"
# A 3840 × 2160 PNG screenshot: a sidebar, a title bar, cards, buttons, lines of text.
convert -size 3840x2160 xc:'#F6F7F9' -fill '#1E2A3A' -draw "rectangle 0,0 600,2160" \
  -fill '#2F6FEB' -draw "rectangle 600,0 3840,140" -fill '#FFFFFF' \
  -draw "roundrectangle 700,240 2200,1100 24,24" -draw "roundrectangle 2300,240 3740,1100 24,24" \
  -draw "roundrectangle 700,1200 3740,2060 24,24" -fill '#E5484D' -draw "roundrectangle 760,300 1200,420 16,16" \
  -fill '#30A46C' -draw "roundrectangle 2360,300 2800,420 16,16" -fill '#D0D5DD' \
  -draw "rectangle 760,500 2100,530" -draw "rectangle 760,600 1900,630" -draw "rectangle 2360,500 3600,530" \
  -fill '#8B95A7' -pointsize 48 -draw "text 80,300 'Inbox'" -draw "text 80,400 'Projects'" \
  -fill white -pointsize 64 -draw "text 660,95 'Dashboard'" -depth 8 "$tmp/screenshot-4k.png"

echo "Huewick (median of 7 runs; full decode: Qt reading the whole image, for scale):"
"$bench" "$tmp/photo-24mp.jpg" "$tmp/screenshot-4k.png"
echo
echo "huewick-cli image (the whole command: start, decode, extract, print; median of 5):"
for f in photo-24mp.jpg screenshot-4k.png; do
  python3 - "$build/src/cli/huewick-cli" "$tmp/$f" <<'PY'
import statistics, subprocess, sys, time
times = []
for _ in range(5):
    t = time.perf_counter(); subprocess.run([sys.argv[1], "image", sys.argv[2]], check=True, capture_output=True)
    times.append((time.perf_counter() - t) * 1000)
print(f"  {sys.argv[2].rsplit('/', 1)[1]:<22} {statistics.median(times):8.1f} ms")
PY
done
echo
echo "ImageMagick: convert FILE -colors 8 -unique-colors txt:- (median of 3):"
for f in photo-24mp.jpg screenshot-4k.png; do
  python3 - "$tmp/$f" <<'PY'
import statistics, subprocess, sys, time
times = []
for _ in range(3):
    t = time.perf_counter(); subprocess.run(["convert", sys.argv[1], "-colors", "8", "-unique-colors", "txt:-"], check=True, capture_output=True)
    times.append((time.perf_counter() - t) * 1000)
print(f"  {sys.argv[1].rsplit('/', 1)[1]:<22} {statistics.median(times):8.1f} ms")
PY
done
