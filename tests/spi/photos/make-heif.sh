#!/usr/bin/env bash
# Makes the HEIF and AVIF test pictures of this folder with Debian's encoders
# (heif-enc on x265, avifenc on libaom) and their references with the formats'
# own decoders: heif-convert for HEIC, avifdec for AVIF, and ImageMagick where
# avifdec leaves the file's rotation, mirroring or crop to its caller.
# Needs libheif-examples, libavif-bin and imagemagick. Run from anywhere.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# A 96 x 64 picture with smooth gradients and hard edges, opaque and with a
# falling alpha; a 16-bit copy for the deep encodings; 128 x 128 for a grid.
convert -size 96x64 gradient:'#ff4020-#2040ff' \
  \( -size 64x96 gradient:'#000000-#00ff00' -rotate 90 \) -compose plus -composite \
  -fill yellow -draw 'circle 30,30 40,40' -fill black -draw 'rectangle 60,10 70,50' "$work/src48.png"
convert "$work/src48.png" -depth 8 PNG24:"$work/src.png"
cp "$work/src.png" source.png  # what the lossless files must give back exactly
convert "$work/src48.png" -depth 16 PNG48:"$work/src16.png"
convert "$work/src.png" \( -size 64x96 gradient:white-black -rotate 90 \) -alpha off \
  -compose copy_opacity -composite -depth 8 PNG32:"$work/srca.png"
convert "$work/src.png" -resize 128x128! -depth 8 PNG24:"$work/square.png"
convert "$work/src.png" -crop 93x61+1+2 +repage -depth 8 PNG24:"$work/odd.png"
convert -size 96x64 xc:'#c03010' -depth 8 PNG24:"$work/red.png"
convert -size 96x64 xc:'#1030c0' -depth 8 PNG24:"$work/blue.png"

heif() { heif-enc "$@" >/dev/null; }
avif() { avifenc -s 8 "$@" >/dev/null; }
# NAME.png: heif-convert's picture (HEIC and AVIF); NAME.avifdec.png: avifdec's.
heif_ref() { heif-convert "$1" "$work/ref.png" >/dev/null; convert "$work/ref.png" -depth 8 "${1%.*}.png"; }
avif_ref() {
  avifdec -d 8 "$1" "$work/ref.png" >/dev/null
  convert "$work/ref.png" "${@:2}" -depth 8 "${1%.*}.avifdec.png"
}
both_refs() { heif_ref "$1"; avif_ref "$@"; }

heif -q 90 -o heic-420.heic "$work/src.png";               heif_ref heic-420.heic
heif -q 90 -b 10 -o heic-10bit.heic "$work/src16.png";    heif_ref heic-10bit.heic
heif -q 90 -o heic-alpha.heic "$work/srca.png";            heif_ref heic-alpha.heic
# Lossless HEVC, though the RGB to YCbCr step before it is not.
heif -L -p chroma=444 -o heic-444.heic "$work/src.png"; heif_ref heic-444.heic
# Limited range and an odd width: every path of the colour conversion, the
# last pixels of a row and a lone last chroma sample included.
heif -q 90 --full_range_flag 0 -o heic-limited-odd.heic "$work/odd.png"; heif_ref heic-limited-odd.heic

avif -y 420 -o avif-420.avif "$work/src.png";              both_refs avif-420.avif
avif -y 420 -r limited -o avif-limited-odd.avif "$work/odd.png"; heif_ref avif-limited-odd.avif
avif -y 444 -d 12 -o avif-444-12bit.avif "$work/src16.png"; both_refs avif-444-12bit.avif
avif -d 10 -o avif-alpha-10bit.avif "$work/srca.png";      both_refs avif-alpha-10bit.avif
avif -p -o avif-premultiplied.avif "$work/srca.png";       avif_ref avif-premultiplied.avif
avif -l -o avif-lossless.avif "$work/src.png";             both_refs avif-lossless.avif
avif -g 2x2 -o avif-grid.avif "$work/square.png";          both_refs avif-grid.avif
# Turned a quarter anticlockwise, then mirrored left to right.
avif --irot 1 --imir 1 -o avif-turned.avif "$work/src.png"; both_refs avif-turned.avif -rotate -90 -flop
avif --crop 8,4,64,48 -o avif-cropped.avif "$work/src.png"; both_refs avif-cropped.avif -crop 64x48+8+4 +repage
# The same two as stored (rotation, mirroring and crop left out): heif-convert's
# picture turned back, which is exact, and avifdec's own, which is as stored.
convert avif-turned.png -flop -rotate 90 -depth 8 avif-turned.stored.png
avifdec -d 8 avif-cropped.avif "$work/ref.png" >/dev/null; convert "$work/ref.png" -depth 8 avif-cropped.stored.avifdec.png
# heif-convert refuses the next two by their main brand: avifdec alone shows them.
# It also writes premultiplied colours as they are stored.
# An animation: its primary picture is the first frame.
avif -o avif-animation.avif "$work/src.png" "$work/red.png" "$work/blue.png"; avif_ref avif-animation.avif
# A still picture whose main brand is the general "mif1", as some writers give it.
cp avif-420.avif avif-mif1.avif
printf 'mif1' | dd of=avif-mif1.avif bs=1 seek=8 conv=notrunc status=none
avif_ref avif-mif1.avif
