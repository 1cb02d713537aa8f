#!/usr/bin/env bash
# The program shows its window on a real X server with the wood picture and the coloured
# button faces, and a click on Quit ends it at once with status 0.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_begin "${1:-}" "${2:-}"

# Wood at three points spread over the window (the picture has no row in the table, so the
# points are fixed; xt_is_brown checks against the table that they stay clear of every
# control); the face of ST's "+" away from its border and glyph; the face of Quit left of
# its caption.
xt_place ST_plus 3 3; st_plus_face="$XT_X $XT_Y"
xt_place Quit 5 mid; quit_face="$XT_X $XT_Y"
xt_expect 10 xt_all \
    "xt_is_brown 300 100 'the picture'" \
    "xt_is_brown 40 305 'the picture'" \
    "xt_is_brown 760 560 'the picture'" \
    "xt_is_near $st_plus_face 0 255 0 12 'the face of ST +'" \
    "xt_is_near $quit_face 255 0 0 12 'the face of Quit'"
xt_note "wood and button faces drawn"

xt_quit
! xt_x xdotool search --onlyvisible --name "^$XT_TITLE" >/dev/null 2>&1 ||
    xt_fail "the window still shows after the program ended"
echo "PASS: quit_test"
