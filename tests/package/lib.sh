# Shared by the release tests: the zip unpacked into a fresh folder, and
# checks that report every failure and decide the exit code at the end.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_root=$(cd "$here/../.." && pwd)
failures=0

# check DESCRIPTION COMMAND...: runs the command, counts and reports a failure.
check() {
  local what=$1; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

finish() {
  echo "$failures failed"
  [ "$failures" = 0 ]
}

# Unpacks the release zip into $1 (made fresh) and sets `top` to its folder.
unpack() {
  rm -rf "$1"; mkdir -p "$1"
  unzip -q "$RELEASE_ZIP" -d "$1" || { echo "FAILED: unzip"; exit 1; }
  top="$1/pixolet-$RELEASE_VERSION"
}
