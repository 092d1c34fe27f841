#!/usr/bin/env bash
# The release as a Windows user meets it: unpacked into a new folder of a new
# Wine prefix with the Japanese locale, it starts, shows a PNG and the members
# of a ZIP through the bundled plug-ins (caption and screen pixels), and
# writes nothing outside its own folder but what it is meant to write.
#   (RELEASE_ZIP, RELEASE_VERSION, RELEASE_PROBE from CTest; needs DISPLAY)
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
[ -n "${DISPLAY:-}" ] || { echo "FAILED: no display (run it from scripts/test)"; exit 1; }
work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=win32 WINEDEBUG=-all
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
# Only the server of this test's own prefix is ended.
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"' EXIT
shots=$(dirname "$RELEASE_ZIP")

# A new prefix, as the set-up makes it: without the crash dialog (a crash
# ends the process instead of hanging the test). A persistent server with its
# output on the null device keeps CTest from waiting on Wine's helpers.
mkdir -p "$WINEPREFIX"
wineserver -p >/dev/null 2>&1 </dev/null
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1 </dev/null
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf" ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi

unpack "$WINEPREFIX/drive_c/Tools"
pictures="$work/pictures"
mkdir -p "$pictures"
convert -size 120x90 'xc:rgb(200,30,60)' "$pictures/red.png"
convert -size 100x80 'xc:rgb(30,160,90)' "$pictures/a.png"
convert -size 90x70 'xc:rgb(40,70,200)' "$pictures/b.png"
(cd "$pictures" && zip -q members.zip a.png b.png && rm a.png b.png)
before=$(cd "$pictures" && sha1sum *)
sleep 1
touch "$work/marker"
sleep 1

probe() { wine "$RELEASE_PROBE" "$@" 2>/dev/null | tr -d '\r'; }
# Pixels of exactly this colour on the screen now; the screenshot is kept beside the zip.
pixels_of() {
  import -window root "$shots/fresh-prefix-$2.png"
  convert "$shots/fresh-prefix-$2.png" -alpha off -fill black +opaque "$1" -fill white -opaque "$1" \
    -format '%[fx:round(mean*w*h)]' info:
}
# Starts the released program on one picture file, as a double click would.
start() {
  wine "C:\\Tools\\pixolet-$RELEASE_VERSION\\pixolet.exe" "$(winepath -w "$pictures/$1")" >/dev/null 2>&1 </dev/null &
  program=$!
}
# Closes it as its close box does; true when it ended by itself.
close() {
  probe close >/dev/null
  local i
  for i in $(seq 1 100); do kill -0 "$program" 2>/dev/null || return 0; sleep 0.2; done
  kill "$program" 2>/dev/null
  return 1
}

start red.png
check "the PNG is shown: caption" test "$(probe caption "Pixolet [red.png : 1/1]")" = "Pixolet [red.png : 1/1]"
sleep 1
shown=$(pixels_of 'rgb(200,30,60)' png)
check "the PNG is shown: $shown of its 10800 pixels on screen" test "$shown" -ge 10800
check "the program ends when its window is closed" close

start members.zip
check "the ZIP's first member is shown" test "$(probe caption "Pixolet [a.png : 1/2]")" = "Pixolet [a.png : 1/2]"
sleep 1
shown=$(pixels_of 'rgb(30,160,90)' zip-first)
check "the first member's 8000 pixels are on screen ($shown)" test "$shown" -ge 8000
probe next >/dev/null
check "Ctrl+N shows the second member" test "$(probe caption "Pixolet [b.png : 2/2]")" = "Pixolet [b.png : 2/2]"
sleep 1
shown=$(pixels_of 'rgb(40,70,200)' zip-second)
check "the second member's 6300 pixels are on screen ($shown)" test "$shown" -ge 6300
check "the program ends when its window is closed" close

# What changed since the program first started: inside its folder, the
# settings file and the working folders; outside it, nothing at all.
app="$WINEPREFIX/drive_c/Tools/pixolet-$RELEASE_VERSION"
inside=$(cd "$app" && find . -mindepth 1 -newer "$work/marker" | LC_ALL=C sort | tr '\n' ' ')
expected="./Img ./Img/0 ./Img/1 ./Img/2 ./Img/3 ./Img/4 ./Img/5 ./Img/6 ./Img/7 ./Img/8 ./Img/9 ./pixostd.ini ./temp "
check "in its folder it wrote the settings and its working folders, temp left empty ($inside)" \
  test "$inside" = "$expected"
outside=$(find "$WINEPREFIX/drive_c" "$pictures" -newer "$work/marker" -not -path "$app" -not -path "$app/*" \
  -not -path "$WINEPREFIX/drive_c/Tools" | tr '\n' ' ')
check "outside its folder nothing was written ($outside)" test -z "$outside"
check "the pictures are unchanged" test "$(cd "$pictures" && sha1sum *)" = "$before"
check "nothing of it in the registry" bash -c '! grep -qi pixolet "$0"/*.reg' "$WINEPREFIX"
check "the settings were written in full" grep -q '^GarbagePrompt=1' "$app/pixostd.ini"
finish
