#!/usr/bin/env bash
# Runs rizazive-admin on real files and checks its output and exit codes.
set -u
admin=$1
src=$2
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

if [ "$failures" -eq 0 ]; then echo "admin tool: all checks passed"; exit 0; fi
exit 1
