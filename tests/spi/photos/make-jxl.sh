#!/usr/bin/env bash
# Makes the JPEG XL test pictures of this folder with Debian's cjxl from
# source.png (made by make-heif.sh) and their references with djxl, the
# format's own decoder. Needs libjxl-tools, imagemagick and python3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

convert source.png \( -size 64x96 gradient:white-black -rotate 90 \) -alpha off \
  -compose copy_opacity -composite -depth 8 PNG32:"$work/alpha.png"
convert source.png -depth 16 PNG48:"$work/deep.png"
# An animation of three frames; the first is source.png in 256 colours.
convert source.png -colors 256 "$work/first.gif"
convert "$work/first.gif" \( -size 96x64 xc:'#c03010' \) \( -size 96x64 xc:'#1030c0' \) -set delay 10 "$work/anim.gif"
# A JPEG whose EXIF orientation (6) says: turn a quarter clockwise to show.
convert source.png -quality 95 "$work/plain.jpg"
python3 - "$work/plain.jpg" "$work/turned.jpg" <<'PY'
import struct, sys
jpeg = open(sys.argv[1], 'rb').read()
tiff = b'II*\0' + struct.pack('<IHHHII', 8, 1, 0x0112, 3, 1, 6) + struct.pack('<I', 0)
app1 = b'Exif\0\0' + tiff
open(sys.argv[2], 'wb').write(jpeg[:2] + b'\xff\xe1' + struct.pack('>H', len(app1) + 2) + app1 + jpeg[2:])
PY

jxl() { cjxl "$@" >/dev/null 2>&1; }
# NAME.png: djxl's picture, reduced to 8 bits where it writes 16.
ref() { djxl "$1" "$work/ref.png" >/dev/null 2>&1; convert "$work/ref.png" -depth 8 "${1%.*}.png"; }

jxl -d 0 source.png jxl-lossless.jxl;            ref jxl-lossless.jxl
jxl -d 1 source.png jxl-lossy.jxl;               ref jxl-lossy.jxl
jxl -d 0 "$work/alpha.png" jxl-alpha.jxl;        ref jxl-alpha.jxl
jxl -d 1 "$work/alpha.png" jxl-alpha-lossy.jxl;  ref jxl-alpha-lossy.jxl
jxl -d 0 "$work/deep.png" jxl-16bit.jxl;         ref jxl-16bit.jxl
jxl "$work/turned.jpg" jxl-turned.jxl;           ref jxl-turned.jxl
# The same as stored: djxl's picture turned back (its EXIF dropped).
convert jxl-turned.png -rotate -90 -strip -depth 8 jxl-turned.stored.png 2>/dev/null
jxl -d 0 "$work/anim.gif" jxl-animation.jxl
convert "$work/first.gif" -depth 8 PNG24:jxl-animation.png
