#!/usr/bin/env bash
# The program shows its window on a real X server with the wood picture and the coloured
# button faces, and a click on Quit ends it at once with status 0.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_setup "${1:-}"
xt_start_x
xt_start_app
xt_wait_window

# Wood where no control stands; the face of ST's "+" (8520, 840 twips: 568,56, 15 x 16 px)
# away from its border and glyph; the face of Quit (656,544, 57 x 17) left of its caption.
xt_expect 10 xt_all \
    "xt_is_brown 300 100 'the picture'" \
    "xt_is_brown 40 305 'the picture'" \
    "xt_is_brown 760 560 'the picture'" \
    "xt_is_near 571 59 0 255 0 12 'the face of ST +'" \
    "xt_is_near 661 552 255 0 0 12 'the face of Quit'"
xt_note "wood and button faces drawn"

xt_quit
! xt_x xdotool search --onlyvisible --name "^$XT_TITLE" >/dev/null 2>&1 ||
    xt_fail "the window still shows after the program ended"
echo "PASS: quit_test"
