#!/usr/bin/env bash
# Correcting a wrong touch in the real program, driven with xdotool on the current X display
# (the server kept between clients): the left player's result entered on the machine row where
# the right player won, corrected by a long press on the match box with the add-game password,
# then played to the end. The same evening with the right touch at once is played in a second
# folder: statistics and state file are the same, and the journal holds both lines.
set -u
program=$1
admin=$2
system=$3
source "$(dirname "$0")/common.sh"
# German texts throughout: no per-user store chooses another language.
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

find_window() {
  local title=$1 w
  for _ in $(seq 1 100); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "$title" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
start() {
  (cd "$1" && exec ./rizazive -WINDOW >>"$1/out.log" 2>&1) &
  pid=$!
  window=$(find_window "^Ruvu Vuveradava$") || { fail "no main window in $1"; return 1; }
  sleep 1.5  # the start view fades to the tree
}
# Esc closes the program (no close password); the release is sent again (see failure_paths_test.sh).
close_program() {
  xdotool key --window "$window" Escape 2>/dev/null
  xdotool keyup Escape
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then fail "Esc did not close the program"; kill "$pid"; fi
  wait "$pid" 2>/dev/null
  pid=""
}
press() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.2; }
# The machine row: the left half enters the left player's win, the right half the right one's.
left() { press 200 15; }
right() { press 600 15; }
play_to_the_end() { for _ in $(seq 1 14); do left; done; }

# A program folder with its databases and settings document (written by a first start), six
# contacts with statistics rows, the add-game password 1234, and a tournament of six whose
# first match is decided (written with its journal by the admin tool).
a=$work/a
mkdir -p "$a/system/var" "$a/database" "$a/files"
cp -r "$system/lan" "$system/dat" "$system/shared" "$a/system/"
cp "$program" "$a/rizazive"
start "$a" || exit 1
close_program
for id in 1 2 3 4 5 6; do
  sqlite3 "$a/database/dart.ABS" "INSERT INTO tblUser (idxUserID, strGeschlecht) VALUES ($id, 'm');" \
    || fail "no statistics row for contact $id"
done
sed -i 's|<pwAddGame */>|<pwAddGame>1234</pwAddGame>|' "$a/system/var/rizazive.xml"
grep -q '<pwAddGame>1234</pwAddGame>' "$a/system/var/rizazive.xml" || fail "could not set the add-game password"
"$admin" simulate --entries 6 --machines 1 --seed 3 --results 1 --state "$a/system/var/rizazive.state" \
  --journal "$a/system/var" >/dev/null || fail "could not write the starting state file"
b=$work/b
cp -r "$a" "$b"

# The wrong touch, its correction and the rest of the evening. The tree of six sits at home with
# match 2 (the machine's next match) at the left, second from the top.
start "$a" || exit 1
left   # the idle machine takes match 2
left   # a wrong touch: the left player wins match 2
sleep 1.5
xdotool mousemove --window "$window" 110 150 mousedown 1
sleep 0.8  # a long press
xdotool mouseup 1
if dialog=$(find_window "^Ergebnis korrigieren$"); then
  xdotool mousemove --window "$dialog" 133 297 click 1  # "Sieger tauschen"
  sleep 1
  xdotool type --delay 50 "1234"
  xdotool key Return
  sleep 1
else
  fail "a long press on the finished match opened no correction dialog"
fi
play_to_the_end
close_program

# The same evening with the right touch at once.
start "$b" || exit 1
left
right
play_to_the_end
close_program

running() { "$admin" state show "$1/system/var/rizazive.state" | grep -c '"running": true'; }
[ "$(running "$a")" = "0" ] || fail "the corrected evening was not played to its end"
[ "$(running "$b")" = "0" ] || fail "the right evening was not played to its end"
"$admin" stats show --database "$a/database/dart.ABS" >"$work/stats-a.json" || fail "stats show exited $?"
"$admin" stats show --database "$b/database/dart.ABS" >"$work/stats-b.json" || fail "stats show exited $?"
[ "$(grep -c '"games": 1' "$work/stats-a.json")" -eq 6 ] || fail "not every contact was booked once: $(cat "$work/stats-a.json")"
rows() { grep -v -e '"contacts":' -e '"database":' "$1"; }  # all but the files' paths
diff <(rows "$work/stats-a.json") <(rows "$work/stats-b.json") >/dev/null \
  || fail "the corrected statistics differ from the right ones: $(diff <(rows "$work/stats-a.json") <(rows "$work/stats-b.json"))"

# The journal holds the wrong result of match 2 and its correction, the loser now the winner.
journal=$a/system/var/journal.csv
wrong=$(grep '^"[^"]*","Simulation","2","[^"]*","[^"]*","[^"]*","result"' "$journal")
fixed=$(grep '^"[^"]*","Simulation","2","[^"]*","[^"]*","[^"]*","correction"' "$journal")
[ -n "$wrong" ] && [ -n "$fixed" ] || fail "the journal lacks the result or the correction of match 2: $(cat "$journal")"
field() { echo "$1" | awk -F'","' -v n="$2" '{ print $n }'; }
[ "$(field "$wrong" 6)" = "$(field "$fixed" 5)" ] && [ "$(field "$wrong" 5)" = "$(field "$fixed" 6)" ] \
  || fail "the correction does not swap the result: $wrong / $fixed"
"$admin" journal replay "$a" >"$work/replay.txt" || fail "journal replay exited $?: $(cat "$work/replay.txt")"

if [ "$failures" -eq 0 ]; then echo "result correction end to end: all checks passed"; exit 0; fi
cat "$a/out.log" "$b/out.log"
exit 1
