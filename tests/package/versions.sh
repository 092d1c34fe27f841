#!/usr/bin/env bash
# The version resources of the released program and plug-ins, read back the
# way the Explorer's property sheet reads them, and the plug-ins' info texts,
# all give the project's version.   (RELEASE_ZIP, RELEASE_VERSION, RELEASE_PROBE)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unpack "$work/unpacked"
version=$RELEASE_VERSION
probe() { "$source_root/scripts/wine-run" "$RELEASE_PROBE" "$@" 2>/dev/null | tr -d '\r'; }

for binary in pixolet.exe $(for p in $RELEASE_PLUGINS; do echo "susie/$p.spi"; done); do
  resource=$(probe version "$(winepath -w "$top/$binary")")
  echo "$resource"
  check "$binary: fixed file version $version.0" grep -qx "Fixed=$version.0" <<<"$resource"
  check "$binary: file version $version" grep -qx "FileVersion=$version" <<<"$resource"
  check "$binary: product version $version" grep -qx "ProductVersion=$version" <<<"$resource"
  check "$binary: product name Pixolet" grep -qx "ProductName=Pixolet" <<<"$resource"
  check "$binary: a description" grep -q "^FileDescription=Pixolet ." <<<"$resource"
  check "$binary: a copyright" grep -q "^LegalCopyright=Copyright" <<<"$resource"
done
for plugin in $RELEASE_PLUGINS; do
  info=$(probe info "$(winepath -w "$top/susie/$plugin.spi")" 1)
  check "$plugin's info text gives version $version ($info)" grep -q "^$plugin $version: " <<<"$info"
done
finish
