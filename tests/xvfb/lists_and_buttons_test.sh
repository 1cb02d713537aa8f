#!/usr/bin/env bash
# Lists and buttons from the keyboard and with ctrl, in the real window: ctrl+click and
# ctrl+space leave the selected race highlighted, and a background is then applied to it;
# Home on a freshly filled spell list and space on a freshly filled schematic list select
# the first entry and show its description; Return and keypad Enter press a focused "+"
# once each. The saved sheet tells what the program holds.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_begin "${1:-}" "${2:-}"
xt_expect 10 xt_is_brown 300 100 "the picture"

# "FIRST LAST" rows of a list's highlight in the last screenshot, probed 20 px left of its
# right edge; nothing when no entry is highlighted.
band() # LIST
{
    xt_rect "$1"
    xt_highlight_band $((XT_LEFT + XT_WIDTH - 20)) "$XT_TOP" "$XT_HEIGHT"
}

has_band() # LIST EXPECTED WHEN
{
    local now
    now=$(band "$1")
    [ "$now" = "$2" ] && return 0
    XT_WHY="$1 $3: highlight at '$now', expected '$2'"
    return 1
}

# A digest of the description pane's pixels in the last screenshot.
pane()
{
    xt_rect background_explanations
    convert "$XT_SHOT" -crop "${XT_WIDTH}x${XT_HEIGHT}+$((XT_WX + XT_LEFT))+$((XT_WY + XT_TOP))" +repage \
        -depth 8 rgb:- | md5sum
}

pane_differs() # DIGEST WHEN
{
    [ "$(pane)" != "$1" ] && return 0
    XT_WHY="the description pane is unchanged $2"
    return 1
}

# The rows of entry ROW of a list scrolled to its top, as band prints them: the entries
# start right under the list's 1-pixel frame.
entry_band() # LIST ROW ROW_HEIGHT
{
    xt_rect "$1"
    echo "$((XT_TOP + 1 + $2 * $3)) $((XT_TOP + $2 * $3 + $3))"
}

some_band() # LIST
{
    [ -n "$(band "$1")" ] && return 0
    XT_WHY="$1 highlights no entry"
    return 1
}

# Race: start-up highlights Human/male, the last entry, scrolled into view; Human/female
# is the row above it.
xt_expect 10 some_band Race_Selection
read -r first last <<<"$(band Race_Selection)"
row=$((last - first + 1))
female="$((first - row)) $((first - 1))"
xt_rect Race_Selection
xt_place Race_Selection 40 $((first - row / 2 - XT_TOP))
race_x=$XT_X race_y=$XT_Y
xt_click "$race_x" "$race_y"
xt_expect 5 has_band Race_Selection "$female" "after a click on Human/female"
sleep 0.7 # apart from the click, so that the next one is no double click
xt_x xdotool mousemove --sync $((XT_WX + race_x)) $((XT_WY + race_y)) keydown ctrl click 1 keyup ctrl ||
    xt_fail "xdotool ctrl+click failed"
xt_park
sleep 0.5
xt_expect 5 has_band Race_Selection "$female" "after a ctrl+click on the highlighted entry"
xt_x xdotool key ctrl+space
sleep 0.5
xt_expect 5 has_band Race_Selection "$female" "after ctrl+space on the highlighted entry"
xt_note "ctrl+click and ctrl+space keep Human/female highlighted"

# "Army Training", entry 2 of the backgrounds, goes onto the highlighted race.
xt_place Background_Selection 40 $((1 + 2 * row + row / 2))
xt_double_click "$XT_X" "$XT_Y"
xt_expect 5 has_band Background_Selection "$(entry_band Background_Selection 2 "$row")" "after a double click"
xt_expect 5 has_band Race_Selection "$female" "after the background was applied"

# A click on entry ENTRY of a group list fills the item list below it with nothing
# selected and leaves the keyboard in the group list; Tab goes on to the item list, where
# KEY selects the first entry and shows its description.
key_selects_first() # GROUP ENTRY ITEMS KEY
{
    local before
    xt_place "$1" 40 $((1 + $2 * large + large / 2))
    xt_click "$XT_X" "$XT_Y"
    xt_expect 5 has_band "$3" "" "after a click on entry $2 of $1"
    before=$(pane)
    xt_x xdotool key Tab
    sleep 0.3
    xt_x xdotool key "$4"
    xt_expect 5 has_band "$3" "$(entry_band "$3" 0 "$row")" "after $4"
    xt_expect 5 pane_differs "$before" "after $4 selected the first entry of $3"
    xt_note "$4 selected the first entry of $3"
}

read -r first last <<<"$(band Magick_list)"
large=$((last - first + 1))
# Home, in the spells of "Earth"; the spell stays highlighted through a click elsewhere.
key_selects_first Magick_list 3 Spell_list Home
xt_click_control Magick_select
sleep 0.5
xt_expect 5 has_band Spell_list "$(entry_band Spell_list 0 "$row")" "after a click on the Magick button"
# Space, in the schematics of "Electrical".
xt_click_control Tech_select
sleep 0.5
key_selects_first Tech_list 1 Schematic_list space

# Strength: the keyboard goes from the Strength field to its "+"; Return, keypad Enter
# and Return again press it once each. (A key held down is left to the window tests: here
# the X server's repeats now and then reach the program as separate presses, for space
# as for Return.)
xt_click_control Strength
xt_x xdotool key Tab
for key in Return KP_Enter Return; do
    sleep 0.3
    xt_x xdotool key "$key"
done
sleep 0.5

# The sheet: Human/female with army training (ST 7 + 1), three points of Strength.
out="$XT_TMP/out"
xt_save_as "$out/sheet"
sheet=$(tr -d '\r' <"$out/sheet.txt")
grep -q '^Race:  Human/female  *Background:  army training$' <<<"$sheet" ||
    xt_fail "the sheet's race line is: $(grep '^Race' <<<"$sheet")"
grep -q '^Strength:      11 ' <<<"$sheet" || xt_fail "the sheet's strength line is: $(grep '^Strength' <<<"$sheet")"
xt_note "Human/female with army training and three points of Strength saved"

xt_quit
echo "PASS: lists_and_buttons_test"
