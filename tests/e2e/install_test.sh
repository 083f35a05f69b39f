#!/usr/bin/env bash
# `cmake --install` of this build, as a venue gets it: a portable program folder that keeps its
# data beside the executable, and the same folder installed as the package installs it (marked by
# system/installed, read-only for users), which keeps its data in the user's own folder and writes
# nothing where it is installed, whoever starts it: root (who could write it) and a user. A data
# folder that cannot be created is told in a message and nothing is written. Each program is
# started on the current X display until its databases are written, then ended.
#   install_test.sh BUILD_FOLDER
set -u
build=$1
source "$(dirname "$0")/common.sh"
chmod 755 "$work"  # the unprivileged user below reads the installed folder in here
unset XDG_DATA_HOME XDG_CONFIG_HOME RIZAZIVE_HOME

# What every installed program folder holds.
check_layout() {
  local prefix=$1 f
  for f in rizazive rizazive-admin system/lan/rizazive.de system/lan/rizazive.en system/dat/dart.c3o \
           system/shared/rizazive.c3c files/spieler.xml; do
    [ -f "$prefix/$f" ] || fail "$prefix: no $f"
  done
  for f in system/var database files; do
    [ -d "$prefix/$f" ] || fail "$prefix: no folder $f"
  done
  [ -z "$(ls -A "$prefix/system/var")" ] || fail "$prefix: the build's own state came along: $(ls "$prefix/system/var")"
}

# Starts `$@` in the background and waits up to 30 s until `folder` holds a database; then ends it.
run_until_databases() {
  local folder=$1 log=$2
  shift 2
  (exec "$@" >"$log" 2>&1) &
  pid=$!
  for _ in $(seq 1 300); do
    [ -n "$(ls -A "$folder/database" 2>/dev/null)" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 1  # the start finishes its writes
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
  else
    fail "the program ended by itself: $(cat "$log")"
  fi
  pid=""
}

# --- Portable: the data beside the executable. ---
portable=$work/portable
cmake --install "$build" --prefix "$portable" >/dev/null || fail "cmake --install (portable)"
check_layout "$portable"
export HOME=$work/home
mkdir -p "$HOME"
"$portable/rizazive" --help | grep -q "^Program folder: $portable/\$" || fail "portable: --help names another folder: $("$portable/rizazive" --help | grep -A1 '^Program folder')"
run_until_databases "$portable" "$work/portable.log" "$portable/rizazive" -WINDOW
[ -n "$(ls -A "$portable/database")" ] || fail "portable: no database written beside the executable"
[ -e "$HOME/.local/share/rizazive" ] && fail "portable: the per-user folder was used"

# --- Installed: the data in the user's folder, seeded from the installed one's defaults. ---
installed=$work/opt/rizazive
cmake --install "$build" --prefix "$installed" >/dev/null || fail "cmake --install (installed)"
check_layout "$installed"
cp "$(dirname "$0")/../../packaging/installed" "$installed/system/installed"  # as the package marks it
touch "$work/installed.mark"
sleep 1  # file times after the mark are newer
# The modes of what a start writes into a user's folder: personal data and passwords owner-only.
check_private() {
  local data=$1 f mode
  for f in database/contacts.abs system/var/rizazive.xml; do
    mode=$(stat -c %a "$data/$f" 2>/dev/null) || { fail "$data/$f not written"; continue; }
    [ "$mode" = 600 ] || fail "$data/$f has mode $mode, not 600"
  done
}

if [ "$(id -u)" -eq 0 ]; then
  # Root may write the installed folder: it is still never a portable folder.
  root_data=$work/root/.local/share/rizazive
  mkdir -p "$work/root"
  help=$(HOME=$work/root "$installed/rizazive" --help)
  echo "$help" | grep -q "^Program folder: $root_data/\$" || fail "root: --help does not name root's own folder: $(echo "$help" | grep -A2 '^Program folder')"
  run_until_databases "$root_data" "$work/root.log" env HOME="$work/root" "$installed/rizazive" -WINDOW
  [ -n "$(ls -A "$root_data/database" 2>/dev/null)" ] || fail "root: no database in $root_data/database"
  check_private "$root_data"
  written=$(find "$installed" -newer "$work/installed.mark" | head -n 5)
  [ -z "$written" ] || fail "root: the program wrote where it is installed: $written"
fi

# A data folder that cannot be created (a file stands where it should be): a message names it,
# the program ends with status 1, and nothing is written anywhere.
touch "$work/blocked"
mkdir -p "$work/nobody"
(exec env HOME="$work/nobody" RIZAZIVE_HOME="$work/blocked/rizazive" "$installed/rizazive" -WINDOW >"$work/blocked.log" 2>&1) &
pid=$!
box=""
for _ in $(seq 1 100); do
  box=$(xdotool search --all --onlyvisible --pid "$pid" --name "^Hinweis$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if [ -n "$box" ]; then
  xdotool key --window "$box" Return 2>/dev/null
  for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
else
  fail "no message for a data folder that cannot be created"
fi
kill -0 "$pid" 2>/dev/null && { fail "the program went on after the message"; kill "$pid"; }
wait "$pid"
status=$?
pid=""
[ "$status" -eq 1 ] || fail "blocked data folder: status $status, not 1"
grep -q "$work/blocked/rizazive: Not a directory" "$work/blocked.log" \
  || fail "the log does not name the folder and the reason: $(cat "$work/blocked.log")"
[ -z "$(ls -A "$work/nobody")" ] || fail "written elsewhere instead: $(find "$work/nobody" | head -n 5)"
written=$(find "$installed" -newer "$work/installed.mark" | head -n 5)
[ -z "$written" ] || fail "blocked data folder: written where it is installed: $written"

user_home=$work/user
mkdir -p "$user_home"
if [ "$(id -u)" -eq 0 ]; then
  # Root writes anywhere: an unprivileged user runs the installed program, which root owns.
  chmod -R go-w "$installed"
  chown 65534:65534 "$user_home"
  if [ -n "${XAUTHORITY:-}" ]; then
    cp "$XAUTHORITY" "$work/xauthority" && chmod 644 "$work/xauthority"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$user_home" XAUTHORITY="$work/xauthority")
  else
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups env HOME="$user_home")
  fi
else
  chmod -R a-w "$installed"
  as_user=(env HOME="$user_home")
fi
data=$user_home/.local/share/rizazive
help=$("${as_user[@]}" "$installed/rizazive" --help)
echo "$help" | grep -q "^Program folder: $data/\$" || fail "installed: --help does not name the per-user folder: $(echo "$help" | grep -A2 '^Program folder')"
echo "$help" | grep -q "$installed" || fail "installed: --help does not say where it is installed"
run_until_databases "$data" "$work/installed.log" "${as_user[@]}" "$installed/rizazive" -WINDOW
for f in system/lan/rizazive.de system/dat/dart.c3o system/shared/rizazive.c3c files/spieler.xml; do
  [ -f "$data/$f" ] || fail "installed: $f not seeded into $data"
done
[ -n "$(ls -A "$data/database" 2>/dev/null)" ] || fail "installed: no database in $data/database"
check_private "$data"
written=$(find "$installed" -newer "$work/installed.mark" | head -n 5)
[ -z "$written" ] || fail "installed: the program wrote where it is installed: $written"
chmod -R u+w "$work/opt"

if [ "$failures" -eq 0 ]; then echo "install: all checks passed"; exit 0; fi
echo "install: $failures failed"
exit 1
