#!/usr/bin/env bash
# Takes the screenshots of the operator's guide: drives the real program through a first evening
# (the menu, the machines, the passwords, players imported from the sample file, a tournament
# started and played on the machine row, the correction of a result) in German and English and
# writes OUTDIR/<de|en>/*.png, 800 x 600 each.
#   tests/e2e/guide_screenshots.sh [PROGRAM [SYSTEM [OUTDIR]]]
#   defaults: build/release/rizazive, build/release/system, docs/images (after scripts/run)
# Without a display it runs itself on a virtual one.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$(realpath "${1:-$here/build/release/rizazive}")
system=$(realpath "${2:-$here/build/release/system}")
out=$(realpath -m "${3:-$here/docs/images}")
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$program" "$system" "$out"
fi
export LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0
source "$(dirname "$0")/common.sh"

press() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.6}"; }
longpress() { xdotool mousemove "$1" "$2" mousedown 1; sleep 1.5; xdotool mouseup 1; sleep 1; }
shot() { import -window root -crop 800x600+0+0 +repage "$out/$lang/$1.png" || fail "screenshot $1"; }

# The same places on the 800 x 600 window in both languages, except the import button: the
# buttons beside it are wider in German.
for lang in de en; do
  if [ "$lang" = de ]; then index=0; importButton=478; else index=1; importButton=394; fi
  folder=$work/$lang
  mkdir -p "$folder/system/var" "$folder/database" "$folder/files" "$folder/home/.config/rizazive" "$out/$lang"
  cp -r "$system/lan" "$system/dat" "$system/shared" "$folder/system/"
  cp "$here/assets/files/"* "$folder/files/"
  cp "$program" "$folder/rizazive"
  printf '[Software\\ORBEX\\TAVINOR]\r\nLANIDX=%s\r\n' "$index" >"$folder/home/.config/rizazive/registry.ini"
  (cd "$folder" && HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config" ./rizazive -WINDOW >"$folder/out.log" 2>&1) &
  pid=$!
  window=""
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "Ruvu Vuveradava" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { fail "$lang: no window"; cat "$folder/out.log"; continue; }
  sleep 2  # the start view fades to the best-of view

  press 35 582 1; shot menu                       # the program menu
  press 90 488 1.5; shot settings-machines        # Settings: the machines page
  press 340 56; press 400 104; shot settings-passwords
  press 718 567 1                                  # Cancel
  press 35 582; press 120 448 1.5                  # New tournament
  press 205 59; press "$importButton" 114 1.5                 # Participants, Import
  press 145 126 0.3; press 539 537 2              # the sample file, OK
  press 633 360                                    # the message
  press 200 280 0.3
  for _ in 1 2 3 4 5 6 7 8; do press 399 310 0.3; done  # eight players into the tournament
  shot participants
  press 560 569 4                                  # Start
  press 200 15 1.5; press 600 15 1.5; press 200 15 1.5  # a match started, two results on the machine row
  shot tournament
  longpress 110 90; shot correction               # a long press on the first, finished match
  press 526 432 1                                  # Cancel
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  pid=""
done

if [ "$failures" -eq 0 ]; then echo "guide screenshots written to $out"; exit 0; fi
exit 1
