#!/usr/bin/env bash
# Text dragged with the mouse between and within the two fields the user types into, in the
# real window: a word dragged out of the name moves into the alternative background, and with
# ctrl held it is copied; a word dragged out of the background into a name with little room
# goes in as a copy of what fits; a word moved within a full background keeps every character. The
# saved sheets tell what the program holds.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_begin "${1:-}" "${2:-}"
xt_expect 10 xt_is_brown 300 100 "the picture"

# The columns of the highlighted (selected) text along one row of a field in the last
# screenshot, inside the frame that shows the focus in the same blue: prints "FIRST LAST" in
# client coordinates, or nothing.
selection_span() # FIELD DY
{
    xt_rect "$1"
    convert "$XT_SHOT" -crop "$((XT_WIDTH - 8))x1+$((XT_WX + XT_LEFT + 4))+$((XT_WY + XT_TOP + $2))" +repage \
        -depth 8 txt:- |
        sed -n 's/^\([0-9]*\),0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk -v left=$((XT_LEFT + 4)) '
            $4 > 150 && $2 < 110 && $3 > 100 && $3 < 190 { if (first == "") first = $1; last = $1 }
            END { if (first != "") print left + first, left + last }'
}

has_selection() # FIELD DY
{
    SPAN=$(selection_span "$1" "$2")
    [ -n "$SPAN" ] && return 0
    XT_WHY="$1 shows no selected text $2 px below its top"
    return 1
}

# Presses on the middle of the selection shown DY px below the field's top and releases
# the button at TO_X,TO_Y, moving in steps as a hand does; with "ctrl", holds ctrl.
drag_selection() # FIELD DY TO_X TO_Y [ctrl]
{
    xt_expect 5 has_selection "$1" "$2"
    local first last x y i
    read -r first last <<<"$SPAN"
    xt_rect "$1"
    x=$(((first + last) / 2))
    y=$((XT_TOP + $2))
    xt_x xdotool mousemove --sync $((XT_WX + x)) $((XT_WY + y))
    sleep 0.2
    [ "${5:-}" = ctrl ] && xt_x xdotool keydown ctrl
    xt_x xdotool mousedown 1
    for i in 1 2 3 4 5 6 7 8; do
        xt_x xdotool mousemove --sync $((XT_WX + x + ($3 - x) * i / 8)) $((XT_WY + y + ($4 - y) * i / 8))
        sleep 0.05
    done
    sleep 0.3
    xt_x xdotool mouseup 1
    [ "${5:-}" = ctrl ] && xt_x xdotool keyup ctrl
    sleep 0.5
    xt_park
}

# Replaces what a field holds with TEXT, typed.
type_into() # FIELD TEXT
{
    xt_click_control "$1"
    xt_x xdotool key ctrl+a BackSpace
    xt_x xdotool type --delay 15 "$2"
}

# Saves the sheet as NAME.txt and puts its name line and its alternative background (the
# lines between "Alternative Background: " and the blank line after it), without CR, in FIELDS.
save_fields() # NAME
{
    xt_save_as "$XT_TMP/out/$1"
    FIELDS=$(tr -d '\r' <"$XT_TMP/out/$1.txt" | awk '
        NR == 1 { sub(/^Name:  /, ""); print "name: " $0 }
        /^Alternative Background: / { on = 1; sub(/^Alternative Background: /, "") }
        on && $0 == "" { on = 0 }
        on { print "background: " $0 }')
}

expect_fields() # NAME EXPECTED WHAT
{
    save_fields "$1"
    [ "$FIELDS" = "$2" ] || xt_fail "$3: the sheet holds
$FIELDS
expected
$2"
    xt_note "$3"
}

xt_place alternativebackground mid mid
background_x=$XT_X background_y=$XT_Y
# Half a line down: the first line of a field's text.
line_dy=8

# Out of the name: "BBBB" of "AAAA BBBB CCCC" moves into the empty background, then "CCCC"
# is copied after it with ctrl held.
type_into PCname "AAAA BBBB CCCC"
xt_x xdotool key Home Right Right Right Right Right shift+Right shift+Right shift+Right shift+Right
xt_rect PCname
name_dy=$((XT_HEIGHT / 2))
drag_selection PCname "$name_dy" "$background_x" "$background_y"
xt_click_control PCname
xt_x xdotool key End shift+Left shift+Left shift+Left shift+Left
drag_selection PCname "$name_dy" "$background_x" "$background_y" ctrl
expect_fields moved "name: AAAA  CCCC
background: BBBBCCCC" "a word moved and a word copied out of the name"

# Into the name: "hello" of the background, dragged up out of it onto the middle of a name
# with room for two characters, goes in as "he", and the background keeps all of it. Leaving
# the background on its way up, the drag once left the field scrolling on a timer that started
# a second drag no button held, which took the next click.
type_into PCname "abcdefghijklmnopqrst"
type_into alternativebackground "hello world"
xt_x xdotool key ctrl+Home shift+Right shift+Right shift+Right shift+Right shift+Right
xt_place PCname mid mid
drag_selection alternativebackground "$line_dy" "$XT_X" "$XT_Y"
expect_fields into_name "name: abcdefghijheklmnopqrst
background: hello world" "a word dragged into a name with room for part of it went in as a copy of that part"

# Within a full background: "AAAA BBBB CCCC", a line break and 2985 "x"; "BBBB" dragged to
# the end of its line.
type_into alternativebackground "xxxxxxxxxxxxxxx"
xt_x xdotool key ctrl+a ctrl+c End
xt_x xdotool key --delay 5 --repeat 198 ctrl+v
xt_x xdotool key ctrl+Home
xt_x xdotool type --delay 15 "AAAA BBBB CCCC"
xt_x xdotool key Return ctrl+Home Right Right Right Right Right shift+Right shift+Right shift+Right shift+Right
xt_rect alternativebackground
drag_selection alternativebackground "$line_dy" $((XT_LEFT + XT_WIDTH - 30)) $((XT_TOP + line_dy))
expect_fields full "name: abcdefghijheklmnopqrst
background: AAAA  CCCCBBBB
background: $(printf 'x%.0s' $(seq 2985))" "a word moved within a full background kept every character"

xt_quit
echo "PASS: text_drag_test"
