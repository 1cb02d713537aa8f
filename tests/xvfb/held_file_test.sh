#!/usr/bin/env bash
# SAVE into a file that another program holds (`flock -x FILE sleep 60`) and that has a second
# name, so that it is rewritten in place under a lock of its own. The save waits a bounded
# time, then the message line says that the sheet was not saved, where the narrow line shows
# it, and the file is as it was. SIGTERM, SIGINT, SIGHUP, closing the window and a click on
# Quit while the save waits end the program with status 0.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_setup "${1:-}" "${2:-}"
closer=$(dirname "$XT_LAYOUT")/close_window
[ -x "$closer" ] || xt_fail "close_window not found beside layout_rect: $closer"

out=$XT_TMP/out
held=$out/held.txt
printf 'old sheet\r\n' >"$held"
ln "$held" "$out/held copy.txt"

# The holder, and the `sleep` that holds the lock with it; ended by their ids.
flock -x "$held" sleep 60 &
holder=$!
stop_holder()
{
    local pids
    pids=$(cat "/proc/$holder/task/$holder/children" 2>/dev/null)
    # shellcheck disable=SC2086 # one id a word
    kill $pids "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
}
trap 'rc=$?; stop_holder; (exit "$rc"); xt_cleanup' EXIT
for _ in $(seq 50); do
    flock -n "$held" true || break
    sleep 0.1
done
! flock -n "$held" true || xt_fail "flock did not take $held within 5 s"

# SAVE, with NAME typed into the dialog, and Yes to its question before it replaces a file
# that is there; returns once the dialog is gone and the save runs.
save_into() # NAME
{
    xt_click_control SAVE
    xt_wait_save_dialog
    xt_x xdotool type --delay 20 "$1"
    xt_x xdotool key Return
    [ -e "$1" ] || [ -e "$1.txt" ] || { xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog"; return; }
    local question=""
    for _ in $(seq 50); do
        question=$(xt_x xdotool search --onlyvisible --name "^Save As\$" 2>/dev/null | grep -vx "$XT_DIALOG" | head -n 1)
        [ -n "$question" ] && break
        sleep 0.1
    done
    [ -n "$question" ] || xt_fail "no question before replacing $1"
    xt_x xdotool windowfocus --sync "$question" >/dev/null 2>&1
    xt_x xdotool key y
    xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after the question"
}

# The message line of the last screenshot, into FILE.
crop_message() { xt_crop_control message_window "$1"; } # FILE

# The columns of an image, left to right, one a line: "r,g,b r,g,b ..." from the top down.
columns() # IMAGE
{
    convert "$1" -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 { c[$1] = c[$1] " " $3 "," $4 "," $5 }
        END { for (x in c) print x c[x] }' | sort -n | cut -d' ' -f2-
}

# Whether the inside of the line of the last screenshot shows only its text, red on white:
# a window that does not answer leaves there what covered it (the dialog), unpainted.
message_settled()
{
    xt_rect message_window
    local odd
    odd=$(convert "$XT_SHOT" -crop "$((XT_WIDTH - 6))x15+$((XT_WX + XT_LEFT + 3))+$((XT_WY + XT_TOP + 3))" +repage \
        -depth 8 txt:- | awk -F'[,:() ]+' 'NR > 1 && !($3 >= 200 && ($4 - $5) * ($4 - $5) <= 100) { n++ } END { print n + 0 }')
    XT_WHY="the message line shows $odd pixels that are not its text"
    [ "$odd" = 0 ]
}

# The first column, from the left, in which two images of the line differ, and the first that
# holds the red of the text in the first image.
first_difference() # IMAGE IMAGE
{
    diff <(columns "$1") <(columns "$2") | sed -n 's/^\([0-9]*\)[acd,].*/\1/p' | head -n 1
}
first_red() # IMAGE
{
    columns "$1" | awk '{ for (i = 1; i <= NF; i++) { split($i, p, ","); if (p[1] > 150 && p[2] < 90 && p[3] < 90) { print NR; exit } } }'
}

xt_start_x
xt_start_app
xt_wait_window

# The line of a failure known to be "Not saved: <reason>: <name>", a folder that is not there,
# then the line of the save into the held file. Both are wider than the line, which shows
# their starts: these are alike for as long as the verdict, and differ from the reason on.
save_into "$out/missing/sheet"
message_red()
{
    message_settled || return 1
    crop_message "$XT_TMP/now.png"
    XT_WHY="the message line shows no text"
    [ -n "$(first_red "$XT_TMP/now.png")" ]
}
xt_expect 5 message_red
sleep 0.3 # the whole line drawn
xt_expect 5 message_settled
crop_message "$XT_TMP/known.png"

started=$(date +%s%N)
save_into "$held"
message_changed()
{
    message_settled || return 1
    crop_message "$XT_TMP/now.png"
    XT_WHY="the message line still shows the earlier failure"
    [ -n "$(first_difference "$XT_TMP/known.png" "$XT_TMP/now.png")" ]
}
xt_expect 10 message_changed
xt_note "the save into the held file gave up after $((($(date +%s%N) - started) / 1000000)) ms"
sleep 0.3
xt_expect 5 message_settled
crop_message "$XT_TMP/held.png"
[ "$(cat "$held")" = $'old sheet\r' ] || xt_fail "the held file was written"
left=$(first_red "$XT_TMP/known.png")
differ=$(first_difference "$XT_TMP/known.png" "$XT_TMP/held.png")
# "Not saved" is wider than 40 pixels in the line's font; a reason first would differ at once.
[ "$((differ - left))" -ge 40 ] ||
    xt_fail "the held file's message differs from a \"Not saved\" one $((differ - left)) pixels into the text"
xt_note "the line starts as a \"Not saved\" message for $((differ - left)) pixels, the file is as it was"
xt_quit

# Each way to end the program while the save waits. The planner, not the `timeout` that
# watches over it, gets the signal.
for how in TERM INT HUP close Quit; do
    xt_start_app
    xt_wait_window
    save_into "$held"
    started=$(date +%s%N)
    case $how in
    close) "$closer" "$XT_WIN" || xt_fail "close_window $XT_WIN failed" ;;
    Quit) xt_click_control Quit ;;
    *)
        planner=$(tr -d ' \n' <"/proc/$XT_APP_PID/task/$XT_APP_PID/children" 2>/dev/null)
        [ -n "$planner" ] || xt_fail "cannot find the planner's process under $XT_APP_PID"
        kill -s "$how" "$planner"
        ;;
    esac
    xt_wait_exit 10 "$how while the save waited"
    [ "$XT_APP_RC" = 0 ] || xt_fail "the program ended with status $XT_APP_RC after $how, expected 0"
    [ "$(cat "$held")" = $'old sheet\r' ] || xt_fail "the held file was written before $how ended the program"
    xt_note "$how while the save waited: status 0 after $((($(date +%s%N) - started) / 1000000)) ms"
done
echo "PASS: held_file_test"
