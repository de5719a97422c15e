#!/usr/bin/env bash
# single_instance_test.sh QUORVEX_GTK
# Run inside a session bus and a display (dbus-run-session, xvfb-run). The first launch keeps
# running with its window; a second launch with a quick action hands it to the first and ends
# at once with status 0 (it opens no window of its own, or it would keep running); without a
# session bus a launch still opens its window. SIGTERM ends the window as quitting does.
set -euo pipefail
program=$1

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$program" --quorvexScreenshots &
first=$!
trap 'kill "$first" 2>/dev/null || true' EXIT
# The first instance owns its name on the bus once it is up.
gdbus wait --session --timeout 20 example.quorvex.Quorvex || fail "the first launch took no name"
kill -0 "$first" 2>/dev/null || fail "the first launch ended"

timeout 20 "$program" --quick-action create-random-prime ||
    fail "the second launch did not hand over its quick action and end (status $?)"
kill -0 "$first" 2>/dev/null || fail "the running instance ended"

# SIGTERM quits the running window in order, with the status that signal gives.
kill -TERM "$first"
timeout 20 tail --pid="$first" -f /dev/null || fail "SIGTERM did not end the window"
wait "$first" && status=0 || status=$?
((status == 143)) || fail "SIGTERM ended the window with status $status"

# No session bus: the window opens all the same (it runs until stopped).
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent timeout 3 "$program" && status=0 || status=$?
((status == 124)) || fail "without a session bus the launch ended with status $status"
