#!/usr/bin/env bash
# Two packages made from the same sources in two different folders are the
# same byte for byte: no build path, link time or packing time gets in.
#   reproducible.sh DEPS   (RELEASE_ZIP from CTest; builds a second tree, a few minutes)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
deps=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Another folder, another depth: paths that leak would differ.
clone="$work/another/checkout"
mkdir -p "$clone"
(cd "$source_root" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$clone") \
  || { echo "FAILED: copying the sources"; exit 1; }
build="$clone/build"
if ! cmake -S "$clone" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$clone/scripts/mingw-i686.cmake" \
       -DCMAKE_BUILD_TYPE=Release -DPIXOLET_DEPS="$deps" >"$work/build.log" 2>&1 \
   || ! cmake --build "$build" --target release_zip -j2 >>"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"; echo "FAILED: the second build"; exit 1
fi
second="$build/dist/$(basename "$RELEASE_ZIP")"
if ! cmp -s "$RELEASE_ZIP" "$second"; then
  # Say which files differ before failing.
  mkdir -p "$work/a" "$work/b"
  unzip -q "$RELEASE_ZIP" -d "$work/a"; unzip -q "$second" -d "$work/b"
  diff -r "$work/a" "$work/b"
  zipinfo -v "$RELEASE_ZIP" >"$work/a.txt"; zipinfo -v "$second" >"$work/b.txt"
  diff "$work/a.txt" "$work/b.txt" | head -n 20
fi
check "the two zips are byte-identical" cmp "$RELEASE_ZIP" "$second"
finish
