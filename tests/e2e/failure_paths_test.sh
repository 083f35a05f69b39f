#!/usr/bin/env bash
# The real program's failure paths on the current X display (1280x720, the server kept between
# clients): a second program on the same folder, damaged state files, a state file that cannot
# be written, and presses in the letterbox bars of full screen. Screenshots of the message
# boxes go to the folder named by the fourth argument, when ImageMagick's import is there.
set -u
program=$1
admin=$2
system=$3
shots=${4:-}
source "$(dirname "$0")/common.sh"
chmod 755 "$work"  # the unprivileged run below works in a folder in here
# German texts throughout: no per-user store chooses another language.
export HOME=$work/home
unset XDG_CONFIG_HOME
mkdir -p "$HOME"

# A portable program folder: the executable beside system/ and its two databases (empty ones,
# which the program fills with its tables), with `state` as its state file. A folder with a
# state file and no databases would ask first whether to start with empty ones.
new_folder() {
  local folder=$work/$1
  mkdir -p "$folder/system/var" "$folder/database" "$folder/files"
  cp -r "$system/lan" "$system/dat" "$system/shared" "$folder/system/"
  for db in dart.ABS contacts.abs; do sqlite3 "$folder/database/$db" "PRAGMA journal_mode=WAL;" >/dev/null; done
  cp "$program" "$folder/rizazive"
  [ -n "${2:-}" ] && cp "$2" "$folder/system/var/rizazive.state"
  echo "$folder"
}
simulate() { "$admin" simulate --entries 8 --machines 1 --seed "$1" --results 1 --state "$2" >/dev/null; }
# The names of the tournaments a state file holds (all are called Simulation…), on one line.
tournaments() { "$admin" state show "$1" 2>/dev/null | grep -o '"name": "Simulatio[^"]*"' | tr '\n' ' '; }

# Starts the program in `folder` (further arguments are its switches) with `run_as` in front
# (empty, or a command that runs it as another user); sets pid, and log to its output.
run_as=()
start() {
  local folder=$1
  shift
  log=$folder/out$((++starts)).log
  (cd "$folder" && exec "${run_as[@]}" ./rizazive "$@" >"$log" 2>&1) &
  pid=$!
}
starts=0
# Polls up to `tenths` tenths of a second for a visible window of process `p` whose title
# matches; prints its id.
find_window() {
  local p=$1 title=$2 tenths=${3:-100} w
  for _ in $(seq 1 "$tenths"); do
    w=$(xdotool search --all --onlyvisible --pid "$p" --name "$title" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$p" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
main_window() { find_window "$1" "^Ruvu Vuveradava$" "${2:-100}"; }
message_box() { find_window "$1" "^Hinweis$" "${2:-50}"; }
question_box() { find_window "$1" "^Frage$" "${2:-50}"; }
# xdotool sends a key to the focused window through the server's test extension and gives up
# between press and release when the press closed the window: the release is sent again, or
# the key would stay down and repeat into the next program.
key() { xdotool key --window "$1" "$2" 2>/dev/null; xdotool keyup "$2"; sleep 0.2; }
# Waits up to 5 s for process `p` to end; true with its exit status in `status`.
ended() {
  local p=$1
  for _ in $(seq 1 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$p" 2>/dev/null && return 1
  wait "$p"
  status=$?
  return 0
}
# Closes the program `pid` through Esc (no close password); fails the check when it stays.
close_program() {
  local w
  w=$(main_window "$pid" 10) && key "$w" Escape
  if ended "$pid"; then pid=""; else fail "$1: Esc did not close the program"; kill "$pid"; pid=""; fi
}
# Every file of system/var with its checksum and modification time.
var_listing() {
  (cd "$1/system/var" && shopt -s dotglob && for f in *; do echo "$f $(md5sum <"$f" | cut -c1-32) $(stat -c %y "$f")"; done)
}
screenshot() {
  sleep 0.3  # the box is drawn
  [ -n "$shots" ] && command -v import >/dev/null && import -window root "$shots/failure_$1.png" 2>/dev/null
  return 0
}

simulate 3 "$work/one.state" || fail "could not write a state file"

# --- A second program on the same folder says so and ends, having written nothing. ---------
folder=$(new_folder second "$work/one.state")
start "$folder" -WINDOW
first=$pid
main_window "$first" >/dev/null || fail "second instance: the first program shows no window"
message_box "$first" 5 >/dev/null && fail "second instance: the first program shows a message"
leftover=$folder/system/var/rizazive.state.tmpAB12cd
echo "half a save" >"$leftover"
before=$(var_listing "$folder")
start "$folder" -WINDOW
second=$pid
if box=$(message_box "$second"); then
  screenshot second_instance
  sleep 0.3
  kill -0 "$second" 2>/dev/null || fail "second instance: ended before its message was closed"
  key "$box" Return
else
  fail "second instance: no message box"
fi
if ended "$second"; then
  [ "$status" = 1 ] || fail "second instance: exit status $status, not 1"
else
  fail "second instance: still running"
  kill "$second"
fi
grep -q "rizazive: Das Programm läuft bereits in diesem Ordner" "$log" \
  || fail "second instance: standard error does not name the running program: $(cat "$log")"
[ "$(var_listing "$folder")" = "$before" ] || fail "second instance: system/var changed:
$before
--- after:
$(var_listing "$folder")"
pid=$first
kill -0 "$first" 2>/dev/null || fail "second instance: the first program ended"
close_program "second instance, first program"
# The folder is free again: the next program runs normally and clears the leftover.
start "$folder" -WINDOW
main_window "$pid" >/dev/null || fail "second instance: no window after the first program ended"
message_box "$pid" 10 >/dev/null && fail "second instance: a message after the first program ended"
[ -e "$leftover" ] && fail "second instance: the program owning the folder kept the leftover of a save"
close_program "second instance, next program"

# --- Damaged state files are kept aside under free .bad names; what was readable runs on. ---
# Two tournaments (the second renamed "Simulatio2"), cut in the middle of the second one.
simulate 4 "$work/other.state"
printf '2' | dd of="$work/other.state" bs=1 seek=39 conv=notrunc 2>/dev/null
header=25  # the header value: tag, length byte, "TAVINOR RIZAZIVE v1.01"
{ cat "$work/one.state"; tail -c +$((header + 1)) "$work/other.state"; } >"$work/two.state"
[ "$(tournaments "$work/two.state")" = '"name": "Simulation" "name": "Simulatio2" ' ] \
  || fail "damaged state: the two-tournament file does not read back: $(tournaments "$work/two.state")"
one=$(stat -c %s "$work/one.state")
head -c $((one + ($(stat -c %s "$work/two.state") - one) / 2)) "$work/two.state" >"$work/cut.state"
: >"$work/empty.state"
head -c 1000 /dev/urandom >"$work/random.state"
folder=$(new_folder damaged)
var=$folder/system/var
# case: damaged file, the name it is kept under, the tournaments still running afterwards
cases=(
  "cut rizazive.state.bad Simulation"
  "empty rizazive.state.bad1"
  "random rizazive.state.bad2"
)
kept_so_far=()
for c in "${cases[@]}"; do
  read -r name kept readable <<<"$c"
  cp "$work/$name.state" "$var/rizazive.state"
  start "$folder" -WINDOW
  main_window "$pid" >/dev/null || fail "damaged state ($name): no window"
  if box=$(message_box "$pid"); then
    [ "$name" = cut ] && screenshot damaged_state
    key "$box" Return
  else
    fail "damaged state ($name): no message box"
  fi
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || fail "damaged state ($name): the program ended"
  # This copy holds the damaged bytes, and the earlier copies stay as they were.
  kept_so_far+=("$name $kept")
  for k in "${kept_so_far[@]}"; do
    read -r source copy <<<"$k"
    cmp -s "$work/$source.state" "$var/$copy" || fail "damaged state ($name): $copy does not hold the bytes of $source"
  done
  expected=""
  for t in $readable; do expected+="\"name\": \"$t\" "; done
  [ "$(tournaments "$var/rizazive.state")" = "$expected" ] \
    || fail "damaged state ($name): running tournaments '$(tournaments "$var/rizazive.state")', not '$expected'"
  "$admin" state show "$var/rizazive.state" >/dev/null 2>&1 \
    || fail "damaged state ($name): the state file written after it does not read back whole"
  close_program "damaged state ($name)"
done

# --- Results that cannot be saved: the program runs on, says so, and asks before closing. ---
# As root, permissions stop no write: an unprivileged user runs the program in a folder it
# owns, except system/var, which is root's and read-only. The X server lets that user in
# through a copy of the authority file it can read.
folder=$(new_folder unwritable "$work/one.state")
chown -R 65534:65534 "$folder"
chown root:root "$folder/system/var" "$folder/system/var/rizazive.state"
chmod 0555 "$folder/system/var"
mkdir -p "$folder/home" && chown 65534:65534 "$folder/home"
if [ -n "${XAUTHORITY:-}" ]; then
  cp "$XAUTHORITY" "$work/xauthority" && chmod 644 "$work/xauthority"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$folder/home" XAUTHORITY="$work/xauthority")
else
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$folder/home")
fi
start "$folder" -WINDOW
run_as=()
if window=$(main_window "$pid"); then
  message_box "$pid" 10 >/dev/null && fail "unsaved results: a message before any result"
  # A touch on an idle machine starts its match; the next one enters its left player as the
  # winner, and saving that result fails.
  box=""
  for _ in $(seq 1 6); do
    xdotool mousemove --window "$window" 200 15 click 1
    box=$(message_box "$pid" 5) && break
  done
  if [ -n "$box" ]; then
    screenshot unsaved_result
    key "$box" Return
  else
    fail "unsaved results: no message after the results were entered"
  fi
  sleep 0.3
  kill -0 "$pid" 2>/dev/null || fail "unsaved results: the program ended"
  cmp -s "$work/one.state" "$folder/system/var/rizazive.state" || fail "unsaved results: the state file changed"
  # No: the program runs on. Under load the main window may take a moment to get the focus
  # back from the message box, so Esc is sent again when no question came up.
  ask_close() {
    local attempt
    for attempt in 1 2 3; do
      key "$window" Escape
      box=$(question_box "$pid" 30) && return 0
    done
    return 1
  }
  # Esc and Enter both answer No here: a stray Enter must not throw the results away.
  for answer in Escape Return; do
    kill -0 "$pid" 2>/dev/null || break
    if ask_close; then
      [ "$answer" = Escape ] && screenshot close_anyway
      key "$box" "$answer"
      sleep 0.5
      kill -0 "$pid" 2>/dev/null || fail "unsaved results: $answer on the close question closed the program"
    else
      fail "unsaved results: Esc closed without asking (before $answer)"
    fi
  done
  # Yes (the focus moved from No to Yes, then pressed): it ends, after saying that the
  # settings could not be saved either.
  if kill -0 "$pid" 2>/dev/null; then
    if ask_close; then
      key "$box" shift+Tab
      key "$box" space
      for n in 1 2 3; do box=$(message_box "$pid" 10) && { screenshot "after_yes_$n"; key "$box" Return; }; done
      if ended "$pid"; then pid=""; else fail "unsaved results: answering Yes did not close the program"; fi
    else
      fail "unsaved results: no question on the last Esc"
    fi
  fi
else
  fail "unsaved results: no window for the unprivileged user: $(cat "$log")"
fi
if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; pid=""; fi

# --- Full screen on 1280x720: the 800x600 screen scaled by 1.2 to 960x720 between bars of 160
# pixels. Presses in a bar at the machine row's height reach nobody; on the row they do. ------
folder=$(new_folder fullscreen "$work/one.state")
state=$folder/system/var/rizazive.state
start "$folder"
if main_window "$pid" >/dev/null; then
  sleep 1.5  # the start view fades to the best-of view
  for x in 80 80 80 1200 1200 80; do xdotool mousemove "$x" 20 click 1; sleep 0.2; done
  sleep 0.5
  cmp -s "$work/one.state" "$state" || fail "letterbox: presses in the bars changed the state file"
  changed=""
  for _ in $(seq 1 6); do
    xdotool mousemove $((160 + 200 * 12 / 10)) 20 click 1
    sleep 0.3
    cmp -s "$work/one.state" "$state" || { changed=1; break; }
  done
  [ -n "$changed" ] || fail "letterbox: presses on the machine row entered no result"
  close_program "letterbox"
else
  fail "letterbox: no full-screen window"
fi

if [ "$failures" -eq 0 ]; then echo "failure paths end to end: all checks passed"; exit 0; fi
for f in "$work"/*/out*.log; do echo "--- $f"; cat "$f"; done
exit 1
