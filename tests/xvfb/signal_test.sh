#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program as Quit does, also while its file dialog is
# open: status 0, and nothing of its own left behind (the dialog's history folder in the
# temporary folder is removed).
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_setup "${1:-}" "${2:-}"
xt_start_x

# The planner itself, not the `timeout` that watches over it.
planner_pid()
{
    local child
    child=$(tr -d ' \n' <"/proc/$XT_APP_PID/task/$XT_APP_PID/children" 2>/dev/null)
    [ -n "$child" ] || xt_fail "cannot find the planner's process under $XT_APP_PID"
    echo "$child"
}

for signal in TERM INT HUP; do
    export TMPDIR="$XT_TMP/tmp-$signal"
    mkdir -p "$TMPDIR"
    xt_start_app
    xt_wait_window
    xt_click_control SAVE
    xt_wait_save_dialog
    made=$(ls -A "$TMPDIR")
    [[ $made == velmora-planner-* ]] || xt_fail "the open dialog made no history folder in $TMPDIR: '$made'"

    kill -s "$signal" "$(planner_pid)"
    xt_wait_exit 10 "SIG$signal"
    [ "$XT_APP_RC" = 0 ] || xt_fail "the program ended with status $XT_APP_RC after SIG$signal, expected 0"
    [ -z "$(ls -A "$TMPDIR")" ] || xt_fail "SIG$signal left behind: $(ls -A "$TMPDIR")"
    ! xt_x xdotool search --onlyvisible --name "^$XT_TITLE" >/dev/null 2>&1 ||
        xt_fail "the window still shows after SIG$signal"
    xt_note "SIG$signal ended the program with status 0 and left nothing behind"
done
echo "PASS: signal_test"
