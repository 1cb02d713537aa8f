#!/usr/bin/env bash
# Makes docs/window.png, the window as a new user first sees it, from a built program.
#   tools/screenshot.sh [PROGRAM [PICTURE]]
# PROGRAM defaults to build/velmora-planner, PICTURE to docs/window.png, both under the
# repository. It builds nothing; it runs the program on an X server of its own (Xvfb,
# 1280 x 1024), with no window manager, so the window shows at its restored size, and takes
# the places of controls from the layout_rect built beside PROGRAM.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$root/build/velmora-planner}
picture=${2:-$root/docs/window.png}
# shellcheck source=SCRIPTDIR/../tests/xvfb/lib.sh
. "$root/tests/xvfb/lib.sh"

xt_setup "$program"
xt_start_x
xt_start_app
xt_wait_window
xt_park
# Drawn: the wood, the green face of ST's "+", the entry selected at start-up.
xt_place ST_plus 3 3
xt_expect 10 xt_all \
    "xt_is_brown 300 100 'the picture'" \
    "xt_is_near $XT_X $XT_Y 0 255 0 12 'the face of ST +'"
background_selected()
{
    xt_rect Background_Selection # probed left of its scroll bar
    [ -n "$(xt_highlight_band $((XT_LEFT + XT_WIDTH - 20)) "$XT_TOP" "$XT_HEIGHT")" ] && return 0
    XT_WHY="no entry highlighted in the background list"
    return 1
}
xt_expect 10 background_selected
sleep 0.5 # nothing more to draw; let a late repaint land

xt_x import -window "$XT_WIN" "$XT_TMP/window.png" || xt_fail "import -window $XT_WIN failed"
size=$(identify -format '%wx%h' "$XT_TMP/window.png")
xt_rect Form1
[ "$size" = "${XT_WIDTH}x${XT_HEIGHT}" ] || xt_fail "the picture is $size, expected ${XT_WIDTH}x${XT_HEIGHT}"
mkdir -p "$(dirname "$picture")"
# No time stamps in the file: the same window gives the same bytes.
convert "$XT_TMP/window.png" -strip -define png:exclude-chunks=date,time "$picture" ||
    xt_fail "cannot write $picture"
xt_note "wrote $picture ($size)"
xt_quit
