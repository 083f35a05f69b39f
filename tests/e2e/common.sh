# Sourced by the end-to-end scripts: a work folder that goes at the end together with the
# program started in it (its process id in `pid`), and `fail`, which counts what went wrong.
work=$(mktemp -d)
pid=""
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
