#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the program as Quit does, also while its file dialog is
# open: status 0. Whatever ends it, SIGKILL too, the dialog leaves nothing of its own: no
# history or settings in the temporary folder or the home folder, also with a TMPDIR in
# which nothing can be made.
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

# What is in a folder, at any depth; nothing for /proc, where nothing can be made.
made_in() { [ "$1" = /proc ] || find "$1" -mindepth 1 2>/dev/null; }

# The signal, the status it ends the program with (as `timeout` reports it), and the
# TMPDIR the program runs with: a folder of its own, or one where nothing can be made, as
# in a read-only one (root may write in any plain folder: /proc stands in).
cases=(
    "TERM  0   own"
    "INT   0   own"
    "HUP   0   read-only"
    "KILL  137 own"
)
for row in "${cases[@]}"; do
    read -r signal status tmp <<<"$row"
    if [ "$tmp" = own ]; then
        export TMPDIR="$XT_TMP/tmp-$signal"
        mkdir -p "$TMPDIR"
    else
        export TMPDIR=/proc
    fi
    xt_start_app
    xt_wait_window
    xt_click_control SAVE
    xt_wait_save_dialog
    made=$(made_in "$TMPDIR")
    [ -z "$made" ] || xt_fail "the open dialog made in $TMPDIR: $made"

    kill -s "$signal" "$(planner_pid)"
    xt_wait_exit 10 "SIG$signal"
    [ "$XT_APP_RC" = "$status" ] || xt_fail "the program ended with status $XT_APP_RC after SIG$signal, expected $status"
    made=$(made_in "$TMPDIR")
    [ -z "$made" ] || xt_fail "SIG$signal left behind in $TMPDIR: $made"
    made=$(made_in "$HOME")
    [ -z "$made" ] || xt_fail "SIG$signal, with TMPDIR $TMPDIR, left behind in the home folder: $made"
    ! xt_x xdotool search --onlyvisible --name "^$XT_TITLE" >/dev/null 2>&1 ||
        xt_fail "the window still shows after SIG$signal"
    xt_note "SIG$signal ended the program with status $status and left nothing behind (TMPDIR: $tmp)"
done
echo "PASS: signal_test"
