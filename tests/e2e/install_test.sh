#!/usr/bin/env bash
# `cmake --install` of this build, as a venue gets it: a portable program folder that keeps its
# data beside the executable, and the same folder installed read-only (like /opt/rizazive), which
# keeps its data in the user's own folder and writes nothing where it is installed. Each program
# is started on the current X display until its databases are written, then ended.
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

# --- Installed read-only: the data in the user's folder, seeded from the installed one. ---
installed=$work/opt/rizazive
cmake --install "$build" --prefix "$installed" >/dev/null || fail "cmake --install (installed)"
check_layout "$installed"
touch "$work/installed.mark"
sleep 1  # file times after the mark are newer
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
written=$(find "$installed" -newer "$work/installed.mark" | head -n 5)
[ -z "$written" ] || fail "installed: the program wrote where it is installed: $written"
chmod -R u+w "$work/opt"

if [ "$failures" -eq 0 ]; then echo "install: all checks passed"; exit 0; fi
echo "install: $failures failed"
exit 1
