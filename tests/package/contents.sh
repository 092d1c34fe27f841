#!/usr/bin/env bash
# What the release zip holds: its files, the readme as a Japanese Windows
# editor reads it, the licence, notices that cover every library the linker
# maps show, and binaries that carry no path of the machine that built them.
#   contents.sh MAPS DEPS   (RELEASE_ZIP, RELEASE_VERSION from CTest)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
maps=$1 deps=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpack "$work/unpacked"
version=$RELEASE_VERSION

# --- The files, in sorted order, under one folder.
folder="pixolet-$version"
expected="$folder/LICENSE.txt $folder/THIRD-PARTY-NOTICES.txt $folder/pixolet.exe $folder/readme.txt "
expected+=$(for plugin in $RELEASE_PLUGINS; do echo "$folder/susie/$plugin.spi"; done | LC_ALL=C sort | tr '\n' ' ')
listed=$(zipinfo -1 "$RELEASE_ZIP" | tr '\n' ' ')
dates=$(zipinfo -T "$RELEASE_ZIP" | awk '/^-/ { print $7 }' | sort -u | tr '\n' ' ')
check "every entry carries the release date ($dates)" test "$dates" = "$(date -d "$RELEASE_DATE" +%Y%m%d).000000 "
check "the zip holds exactly the program, our plug-ins, readme, licence and notices ($listed)" \
  test "$listed" = "$expected"

# --- The readme: Shift-JIS that decodes, CRLF on every line, the source's text.
readme="$top/readme.txt"
decoded="$work/readme.utf8"
check "the readme decodes as Shift-JIS" iconv -f CP932 -t UTF-8 "$readme" -o "$decoded"
lines=$(wc -l <"$readme")
crlf_lines=$(grep -c $'\r$' "$readme")
check "every line of the readme ends in CRLF ($crlf_lines of $lines)" test "$lines" -gt 100 -a "$crlf_lines" = "$lines"
check "the readme is its source with the version filled in" \
  diff <(tr -d '\r' <"$decoded") <(sed "s/@VERSION@/$version/g; s/@DATE@/$RELEASE_DATE/g" "$source_root/package/readme-ja.txt")
check "the readme gives the version" grep -q "バージョン $version" "$decoded"
check "the readme names the licence" grep -q "MIT ライセンス" "$decoded"
for name in pixostd.ini Img temp susie $(for p in $RELEASE_PLUGINS; do echo "$p.spi"; done) LICENSE.txt THIRD-PARTY-NOTICES.txt AutoRotate Folders; do
  check "the readme explains $name" grep -q "$name" "$decoded"
done

# --- The licence: ours, with Windows line ends; the developers' README names it.
check "LICENSE.txt is LICENSE with CRLF" diff <(tr -d '\r' <"$top/LICENSE.txt") "$source_root/LICENSE"
check "LICENSE is the MIT licence" grep -q "^MIT License" "$source_root/LICENSE"
check "README.md names the licence" grep -q "MIT" "$source_root/README.md"

# --- The notices. For each binary, archives its map must show and the library
# the notices must then name for it (a table of real expectations, apart from
# the notices script's own lookup).
notices="$work/notices.txt"
tr -d '\r' <"$top/THIRD-PARTY-NOTICES.txt" >"$notices"
# The libraries the notices list under a binary's heading.
listed_for() {
  # ENVIRON, not -v: awk would take the backslash of susie\ as an escape.
  BINARY="  $1:" awk '$0 == ENVIRON["BINARY"] { inside = 1; next } /^  [^ ]/ || /^$/ { inside = 0 } inside { sub(/^ +/, ""); print }' "$notices"
}
while read -r binary map archive library; do
  check "$map shows $archive" grep -q "/$archive(" "$maps/$map"
  check "the notices name $library for $binary" grep -qxF "$library" <(listed_for "$binary")
done <<'EOF'
pixolet.exe pixolet.map libjpeg.a libjpeg-turbo
pixolet.exe pixolet.map libstdc++.a GCC runtime libraries (libgcc, libstdc++)
pixolet.exe pixolet.map libmingwex.a MinGW-w64 runtime and Windows import libraries
susie\ifpixolet.spi ifpixolet.map libpng.a libpng
susie\ifpixolet.spi ifpixolet.map libgif.a giflib
susie\ifpixolet.spi ifpixolet.map libwebp.a libwebp
susie\ifpixolet.spi ifpixolet.map libz.a zlib
susie\ifpixolet.spi ifpixolet.map libgcc.a GCC runtime libraries (libgcc, libstdc++)
susie\axpixolet.spi axpixolet.map libarchive_static.a libarchive
susie\axpixolet.spi axpixolet.map libbz2.a bzip2
susie\axpixolet.spi axpixolet.map liblzma.a liblzma (XZ Utils)
susie\axpixolet.spi axpixolet.map libz.a zlib
susie\axpixolet.spi axpixolet.map libmsvcrt.a MinGW-w64 runtime and Windows import libraries
susie\ifpxtiff.spi ifpxtiff.map libtiff.a libtiff
susie\ifpxtiff.spi ifpxtiff.map libdeflate.a libdeflate
susie\ifpxtiff.spi ifpxtiff.map libjpeg.a libjpeg-turbo
susie\ifheif.spi ifheif.map libheif.a libheif
susie\ifheif.spi ifheif.map libde265.a libde265
susie\ifheif.spi ifheif.map libdav1d.a dav1d
susie\ifjxl.spi ifjxl.map libjxl_dec.a libjxl (JPEG XL)
susie\ifjxl.spi ifjxl.map libhwy.a highway
susie\ifjxl.spi ifjxl.map libbrotlidec-static.a brotli
EOF
check "the exe's notices do not claim the plug-ins' libraries" \
  bash -c '! grep -qx libpng <(awk "/^  pixolet.exe:/{i=1;next} /^  [^ ]/{i=0} i" "$0")' "$notices"

# Every library named anywhere gets a section: its version and the whole of
# the copyright file it came from.
section() {  # the body of the section whose heading line starts with "$1 "
  awk -v name="$1 " '
    index($0, name) == 1 && previous ~ /^=+$/ { found = 1; rules = 0; next }
    found && /^=+$/ { if (++rules == 2) exit; next }
    found && rules == 1 { print }
    { previous = $0 }' "$notices"
}
while IFS='|' read -r name notice _ changed; do
  name=$(echo "$name" | sed 's/ *$//') notice=$(echo "$notice" | sed 's/^ *//; s/ *$//')
  changed=$(echo "$changed" | sed 's/^ *//; s/ *$//')
  grep -qxF "    $name" "$notices" || continue
  # A library we changed says so in its heading, as its licence asks.
  [ -z "$changed" ] || check "$name's heading says what was changed" \
    grep -qxF "Changed for Pixolet: $changed" "$notices"
  kind=${notice%% *} package=${notice#* }
  if [ "$kind" = source ]; then
    file="$deps/share/doc/$package/copyright" version=$(cat "$deps/share/doc/$package/version")
  else
    file="/usr/share/doc/$package/copyright" version=$(dpkg-query -W -f='${Version}' "$package")
  fi
  check "$name has its heading with version $version" grep -qxF "$name $version" "$notices"
  check "$name's section holds the whole of $file" \
    diff <(section "$name" | sed '1{/^$/d}' | sed '${/^$/d}') "$file"
done < <(grep -v '^#' "$source_root/package/components")

# A library that is linked but named nowhere stops the notices.
printf '%s\n' "Archive member included to satisfy reference by file (symbol)" "" \
  "$deps/lib/libunknown.a(x.o)" "                              y.o (z)" >"$work/extra.map.head"
cat "$work/extra.map.head" "$maps/ifpixolet.map" >"$work/extra.map"
check "a linked library missing from the components list stops the notices" \
  bash -c '! bash "$0/package/notices" "$1" 0 "$2/out" "x.spi=$2/extra.map" 2>"$2/err" && grep -q libunknown.a "$2/err"' \
  "$source_root" "$deps" "$work"

# --- No path of this machine in the binaries (a clone elsewhere builds the same).
for binary in "$top/pixolet.exe" "$top/susie/ifpixolet.spi" "$top/susie/axpixolet.spi"; do
  check "$(basename "$binary") names no folder of the build ($source_root)" \
    bash -c '! strings -a "$0" | grep -qF "$1"' "$binary" "$source_root"
  check "$(basename "$binary") carries no link time" \
    bash -c 'i686-w64-mingw32-objdump -p "$0" | grep -q "^Time/Date.*1970"' "$binary"
done

finish
