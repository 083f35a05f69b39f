#!/usr/bin/env bash
# Starts the program on the current X display with a restored tournament, plays it through
# touches on the machine row, and checks the state file; then the close password.
set -u
program=$1
admin=$2
system=$3
source "$(dirname "$0")/common.sh"

# A portable program folder: the executable beside system/ and its two databases (empty ones,
# which the program fills with its tables), with a tournament in the state file. Without the
# databases the program would ask first whether to start with empty ones.
mkdir -p "$work/system/var" "$work/database" "$work/files"
cp -r "$system/lan" "$system/dat" "$system/shared" "$work/system/" 2>/dev/null
for db in dart.ABS contacts.abs; do sqlite3 "$work/database/$db" "PRAGMA journal_mode=WAL;" >/dev/null; done
cp "$program" "$work/rizazive"
"$admin" simulate --entries 8 --machines 1 --seed 3 --results 1 --state "$work/system/var/rizazive.state" >/dev/null \
  || fail "could not write the starting state file"
running() { "$admin" state show "$work/system/var/rizazive.state" | grep -c '"running": true'; }
[ "$(running)" = "1" ] || fail "the starting state file holds no running tournament"

start() {
  (cd "$work" && exec ./rizazive -WINDOW >"$work/out.log" 2>&1) &
  pid=$!
  for _ in $(seq 1 100); do
    window=$(xdotool search --name "Ruvu Vuveradava" 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "${window:-}" ] || { fail "no window"; return 1; }
  sleep 1.5  # the start view fades to the best-of view
}
press() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.15; }
# Waits until a window of the program other than the main one shows (the password prompt), so
# what is typed next reaches it however busy the machine is.
other_window() { xdotool search --all --onlyvisible --pid "$pid" --name "" 2>/dev/null | grep -qvx "$window"; }
dialog_shown() {
  for _ in $(seq 1 100); do other_window && return 0; sleep 0.1; done
  return 1
}
dialog_gone() {
  for _ in $(seq 1 100); do other_window || return 0; sleep 0.1; done
  return 1
}

start || exit 1
# Every touch on the left half of the machine row: an idle machine takes its next match, an
# active one records its left player as the winner. 8 entries need 7 results plus the
# touches that start the matches.
for _ in $(seq 1 20); do press 200 15; done
xdotool key --window "$window" Escape
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then fail "Esc with an empty close password did not close the program"; fi
pid=""
[ "$(running)" = "0" ] || fail "the tournament was not played to its end through the machine row"

# A close password, and a wrong entry: the program keeps running; the right one closes it.
# The settings document the first run wrote on closing gets the password.
[ -f "$work/system/var/rizazive.xml" ] || fail "closing did not save the settings document"
sed -i 's|<pwClose */>|<pwClose>geheim</pwClose>|' "$work/system/var/rizazive.xml"
grep -q '<pwClose>geheim</pwClose>' "$work/system/var/rizazive.xml" || fail "could not set the close password"
start || exit 1
xdotool key --window "$window" Escape
dialog_shown || fail "Esc with a close password showed no prompt"
xdotool type --delay 50 "falsch"
xdotool key Return
sleep 1
kill -0 "$pid" 2>/dev/null || fail "a wrong close password closed the program"
dialog_gone || fail "the prompt stayed after a wrong close password"
xdotool key --window "$window" Escape
dialog_shown || fail "Esc with a close password showed no prompt the second time"
xdotool type --delay 50 "geheim"
xdotool key Return
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the right close password did not close the program"
pid=""

if [ "$failures" -eq 0 ]; then echo "program end to end: all checks passed"; exit 0; fi
cat "$work/out.log"
exit 1
