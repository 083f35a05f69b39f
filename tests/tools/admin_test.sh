#!/usr/bin/env bash
# Runs rizazive-admin on real files and checks its output and exit codes.
set -u
admin=$1
src=$2
build=${3:-}  # the build folder with the staged system/ (language files, container, graphics package)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A whole simulated tournament ends with a winner and standings.
"$admin" simulate --entries 16 --system double --machines 3 --seed 7 >"$work/final.json" || fail "simulate exited $?"
grep -q '"running": false' "$work/final.json" || fail "simulated tournament still running"
grep -q '"placeText": "1"' "$work/final.json" || fail "no standings card for place 1"
grep -q '"name": "Gerät 3"' "$work/final.json" || fail "machine names are not UTF-8"

# The state file written after every result shows the same rounds as the tournament.
"$admin" simulate --entries 16 --system double --machines 3 --seed 7 --results 9 --state "$work/s.state" >"$work/part.json" \
  || fail "partial simulate exited $?"
"$admin" state show "$work/s.state" >"$work/state.json" || fail "state show exited $?"
rounds() { sed -n '/"tournaments"/,$p' "$1" | grep -E '"(number|player1|player2|next|loserNext)"'; }
diff <(rounds "$work/part.json") <(rounds "$work/state.json") >/dev/null || fail "state show differs from the simulated rounds"

# Each simulation option is honoured.
for args in "--system single --forwarding random --machines 2" "--system double --compact 0 --byes 3 --machines 8" \
            "--entries 5 --byes 5" "--entries 128 --machines 8 --system double"; do
  # shellcheck disable=SC2086
  "$admin" simulate $args --seed 3 >"$work/o.json" || fail "simulate $args exited $?"
  grep -q '"winner": [0-9]' "$work/o.json" || fail "simulate $args has no winner"
done

# Definition, settings, language and container files.
"$admin" definition show "$src/tests/data/definition/friday.dart" >"$work/def.json" || fail "definition show exited $?"
grep -q '"name": "Müller Hans"' "$work/def.json" || fail "definition names"
"$admin" lang show "$src/assets/lan/rizazive.de" 84 >/dev/null || fail "lang show exited $?"
printf 'one' >"$work/a.bin"; printf 'two two two two' >"$work/B.txt"
"$admin" container pack "$work/c.c3c" "$work/a.bin" "$work/B.txt" || fail "container pack exited $?"
"$admin" container list "$work/c.c3c" | grep -q '"name": "B.txt"' || fail "container list"
"$admin" container extract "$work/c.c3c" b.TXT "$work/out" || fail "container extract exited $?"
cmp -s "$work/out" "$work/B.txt" || fail "extracted entry differs"

# Unusable input: one line on standard error, exit status 2.
for args in "bogus" "state show $work/missing" "state show $src/tests/data/definition/friday.dart" \
            "simulate --entries 2" "simulate --system triple" "container list $work/a.bin" "lang show $work/missing"; do
  # shellcheck disable=SC2086
  "$admin" $args >/dev/null 2>"$work/err"
  rc=$?
  [ "$rc" -eq 2 ] || fail "'$args' exited $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args' did not print one error line"
done

# Expects exit status 2 and exactly one line on standard error from the admin tool.
refused() {
  local what=$1
  shift
  "$admin" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ "$rc" -eq 2 ] || fail "$what: '$*' exited $rc, not 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: '$*' did not print one error line: $(cat "$work/err")"
}
# Flips one bit of a file in place: flip FILE OFFSET BIT.
flip() {
  local byte
  byte=$(od -An -tu1 -j "$2" -N1 "$1" | tr -d ' ')
  # shellcheck disable=SC2059
  printf "\\$(printf '%03o' $((byte ^ (1 << $3))))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# Random bytes, empty files and text without the expected sections are no definition,
# language file or state file; a state file holding just its header is one without tournaments.
head -c 4096 /dev/urandom >"$work/random.bin"
: >"$work/empty"
printf '; notes\r\n[Other]\r\nName=x\r\n' >"$work/plain.txt"
for kind in definition lang state settings; do
  refused "random bytes" $kind show "$work/random.bin"
  refused "empty file" $kind show "$work/empty"
  refused "text of another kind" $kind show "$work/plain.txt"
done
"$admin" definition show "$src/tests/data/ini/tournament.dart" >/dev/null || fail "definition fixture exited $?"
"$admin" lang show "$src/tests/data/lang/sample.lan" | grep -q '"texts"' || fail "language fixture"
# Texts are numbered in ranges: a number the file lacks is null, the texts after it are shown.
printf '[Dialogs]\r\n0=a\r\n2=c\r\n' >"$work/ranges.lan"
"$admin" lang show "$work/ranges.lan" | tr -d ' \n' | grep -q '"texts":\["a",null,"c"\]' ||
  fail "language file with a gap: $("$admin" lang show "$work/ranges.lan")"
"$admin" settings show "$src/tests/data/settings/sample.xml" >/dev/null || fail "settings fixture exited $?"
"$admin" simulate --entries 5 --state "$work/header.state" >/dev/null  # finished: nothing left running
"$admin" state show "$work/header.state" >"$work/out" || fail "header-only state file exited $?"
grep -q '"tournaments": \[\]' "$work/out" || fail "header-only state file shows tournaments"
head -c 10 "$work/header.state" >"$work/cut.state"
refused "cut header" state show "$work/cut.state"
# A damaged block after a readable tournament: the tournament is shown, the status says damaged.
cat "$work/s.state" "$work/random.bin" >"$work/tail.state"
refused "damaged block" state show "$work/tail.state"
grep -q '"number"' "$work/out" || fail "the readable tournament of a damaged state file is not shown"

# Each kind of file one byte over its limit is refused before it is read (sparse files).
mib=1048576
for limit in "state $((16 * mib))" "settings $((16 * mib))" "lang $mib" "definition $mib"; do
  set -- $limit
  truncate -s $(($2 + 1)) "$work/big.$1"
  refused "over-size $1" "$1" show "$work/big.$1"
  grep -q "too large" "$work/err" || fail "over-size $1: $(cat "$work/err")"
  rm -f "$work/big.$1"
done
truncate -s $((64 * mib + 1)) "$work/big.c3c"
refused "over-size container" container list "$work/big.c3c"
rm -f "$work/big.c3c"

# Statistics, read-only: the database files stay as they are and nothing is created beside them.
mkdir -p "$work/venue/database"
sqlite3 "$work/venue/database/dart.ABS" "PRAGMA journal_mode=WAL;
  CREATE TABLE tblUser (idIndex INTEGER PRIMARY KEY, idxUserID INTEGER, strGeschlecht TEXT, dwGames INTEGER,
    cGewinn REAL, cEingezahlt REAL, dwWertung INTEGER, dwScore INTEGER, dwWins INTEGER, dwLoose INTEGER);
  CREATE TABLE tblDevice (idDevice INTEGER PRIMARY KEY, strName TEXT);
  INSERT INTO tblUser (idxUserID, strGeschlecht, dwGames, cGewinn, cEingezahlt, dwWertung, dwScore, dwWins, dwLoose)
    VALUES (7, 'm', 10, 25.5, 40, 3, 120, 6, 4), (9, 'w', 1, 0, 5, 0, 0, 0, 1);" >/dev/null
sqlite3 "$work/venue/database/contacts.abs" "PRAGMA journal_mode=WAL;
  CREATE TABLE tblUser (idIndex INTEGER PRIMARY KEY, strVorname TEXT, strNachname TEXT);
  INSERT INTO tblUser VALUES (7, 'Jürgen', 'Müller');" >/dev/null
before=$(ls -l --time-style=+%s.%N "$work/venue/database"; md5sum "$work/venue/database"/*)
(cd "$work/venue" && "$admin" stats show) >"$work/stats.json" || fail "stats show exited $?"
after=$(ls -l --time-style=+%s.%N "$work/venue/database"; md5sum "$work/venue/database"/*)
[ "$before" = "$after" ] || fail "stats show changed the database folder"
tr -d ' \n' <"$work/stats.json" | grep -q '"contact":7,"games":10,"losses":4,"name":"MüllerJürgen","paidIn":40.0,"rating":3,"score":120,"winnings":25.5,"wins":6' \
  || fail "stats row of contact 7: $(cat "$work/stats.json")"
tr -d ' \n' <"$work/stats.json" | grep -q '"contact":9,"games":1,"losses":1,"name":null' || fail "stats row without a contact"
refused "stats of a missing database" stats show --database "$work/missing.ABS"
refused "stats of random bytes" stats show --database "$work/random.bin"

# The journal: shown as JSON, and replayed against the state file of the same evening.
jv=$work/journal-venue
mkdir -p "$jv/system/var"
"$admin" simulate --entries 11 --byes 1 --system double --forwarding random --machines 2 --seed 5 --results 9 \
  --state "$jv/system/var/rizazive.state" --journal "$jv/system/var" >/dev/null || fail "journal: simulate exited $?"
journal=$jv/system/var/journal.csv
[ "$(grep -c '"result",""$' "$journal")" -eq 9 ] || fail "simulate --journal: $(cat "$journal")"
"$admin" journal replay "$jv" >"$work/replay.txt" || fail "journal replay of the right journal exited $?: $(cat "$work/replay.txt")"
grep -qx '1 tournament(s) rebuilt from 9 journal line(s): equal to the state file' "$work/replay.txt" \
  || fail "journal replay: $(cat "$work/replay.txt")"
# A result the state file does not hold: the winner and loser of the first result swapped.
cp "$journal" "$work/journal.right"
awk -F'","' 'BEGIN { OFS = "\",\"" } $7 == "result" && !done { t = $5; $5 = $6; $6 = t; done = 1 } { print }' \
  "$work/journal.right" >"$journal"
"$admin" journal replay "$jv" >"$work/replay.txt"
[ $? -eq 1 ] || fail "journal replay missed a swapped result: $(cat "$work/replay.txt")"
grep -q "^tournament 'Simulation': match 1: " "$work/replay.txt" || fail "journal replay: $(cat "$work/replay.txt")"
grep -q 'difference(s)$' "$work/replay.txt" || fail "journal replay has no summary: $(cat "$work/replay.txt")"
# A journal of the older kind (seven fields, no draw): the draw comes from the state file, and it says so.
sed -e 's/,"[^"]*"$//' "$work/journal.right" >"$journal"
"$admin" journal replay "$jv" >"$work/replay.txt" || fail "journal replay of an older journal exited $?: $(cat "$work/replay.txt")"
grep -q '^note: .*does not record the draw' "$work/replay.txt" || fail "journal replay: $(cat "$work/replay.txt")"
cp "$work/journal.right" "$journal"
mkdir -p "$work/no-state/system/var" && cp "$journal" "$work/no-state/system/var/"
refused "journal replay without a state file" journal replay "$work/no-state"
"$admin" journal show "$jv" >"$work/journal.json" || fail "journal show exited $?"
[ "$(grep -c '"action": "result"' "$work/journal.json")" -eq 9 ] || fail "journal show: $(cat "$work/journal.json")"
grep -q '"machine": "Gerät 1"' "$work/journal.json" || fail "journal show: machine names are not UTF-8"
grep -q '"detail": "1:1:Spieler 1;2:1:Spieler 2;' "$work/journal.json" || fail "journal show: the start has no draw"
echo '"2026-12-11 23:59:00","Simulation","1","","A","B","result"' >"$jv/system/var/journal-2026-12-11.csv"
"$admin" journal show --date 2026-12-11 "$jv" | grep -q '"time": "2026-12-11 23:59:00"' || fail "journal show --date"
refused "journal of a day without one" journal show --date 2026-12-10 "$jv"
refused "journal without a subcommand" journal
refused "journal replay without a folder" journal replay

# A whole program folder: the staged system/ of the build plus the venue's databases.
if [ -n "$build" ]; then
  venue=$work/venue
  cp -r "$build/system" "$venue/"
  rm -rf "$venue/system/var"
  mkdir -p "$venue/system/var"
  "$admin" check "$venue" >"$work/check" || fail "fresh folder: check exited $?: $(cat "$work/check")"
  grep -q '^system/var/rizazive.state: not present (fine)$' "$work/check" || fail "fresh folder: state file line"
  [ "$(grep -c ': ok$' "$work/check")" -eq 6 ] || fail "fresh folder: $(cat "$work/check")"
  cp "$work/s.state" "$venue/system/var/rizazive.state"
  cp "$src/tests/data/settings/sample.xml" "$venue/system/var/rizazive.xml"
  "$admin" check "$venue" >"$work/check" || fail "good folder: check exited $?: $(cat "$work/check")"
  [ "$(grep -c ': ok$' "$work/check")" -eq 8 ] || fail "good folder: $(cat "$work/check")"

  # Damage each file in turn: its line names the problem, the others stay ok, the status is 2.
  damage() {  # damage FILE HOW EXPECTED-TEXT
    local file=$1 how=$2 expected=$3
    cp "$venue/$file" "$work/saved"
    case $how in
      flip) flip "$venue/$file" $(($(stat -c %s "$venue/$file") / 2)) 3 ;;
      flip@*) flip "$venue/$file" "${how#flip@}" 3 ;;
      empty) : >"$venue/$file" ;;
      cut) truncate -s $(($(stat -c %s "$venue/$file") / 2)) "$venue/$file" ;;
      huge) truncate -s $((64 * mib + 1)) "$venue/$file" ;;
      remove) rm "$venue/$file" ;;
    esac
    "$admin" check "$venue" >"$work/check" 2>"$work/err"
    local rc=$?
    [ "$rc" -eq 2 ] || fail "$file $how: check exited $rc, not 2"
    grep -q "^$file: .*$expected" "$work/check" || fail "$file $how: $(grep "^$file:" "$work/check")"
    [ "$(grep -c ': ok$' "$work/check")" -eq 7 ] || fail "$file $how: other files not ok: $(cat "$work/check")"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$file $how: not one error line"
    cp "$work/saved" "$venue/$file"
  }
  # A flipped bit inside a name or a number leaves a state file or a container readable; a
  # broken structure does not.
  damage system/var/rizazive.state flip@1 "not a state file"
  damage system/var/rizazive.state cut "damaged"
  damage system/var/rizazive.state empty "empty file"
  damage system/var/rizazive.xml cut "not a readable settings document"
  damage system/lan/rizazive.de empty "empty file"
  damage system/lan/rizazive.en remove "missing"
  damage system/lan/rizazive.de cut "lacks [0-9]* text(s) the program uses"
  damage system/shared/rizazive.c3c cut "damaged"
  damage system/shared/rizazive.c3c flip@9 "damaged"
  damage system/dat/dart.c3o flip "The graphics package is damaged"
  damage system/dat/dart.c3o huge "too large"
  damage database/dart.ABS flip@4096 "damaged"  # the page type of the first table's page
  damage database/dart.ABS flip@0 "not a database"
  damage database/contacts.abs cut "damaged"
  damage database/contacts.abs remove "missing"
  [ ! -e "$venue/system/var/rizazive.xml.bad" ] || fail "checking moved the settings document aside"
fi

if [ "$failures" -eq 0 ]; then echo "admin tool: all checks passed"; exit 0; fi
exit 1
