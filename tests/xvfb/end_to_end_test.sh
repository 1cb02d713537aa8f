#!/usr/bin/env bash
# A new user's first character, with the mouse and the keyboard only: a Dwarf with army
# training, a point of Strength and one of Bow, four level-ups, three spells and one
# schematic, a name; saved through the real dialog and compared byte for byte, and the
# highlight colours checked on the screen.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_begin "${1:-}" "${2:-}"
xt_expect 10 xt_is_brown 300 100 "the picture"

# Lists by name. A highlight is probed 20 px left of a list's right edge, clear of the
# scroll bar and of most item texts; an entry is clicked 40 px right of the left edge, at
# the middle of its row. The rows' height is the font's, so it is measured on the screen.

# The height of a list's rows, from its entry 0, which start-up selects: the band must
# start right under the list's 1-pixel frame.
row_height() # LIST
{
    local band first last
    xt_rect "$1"
    band=$(xt_highlight_band $((XT_LEFT + XT_WIDTH - 20)) "$XT_TOP" "$XT_HEIGHT")
    read -r first last <<<"$band"
    [ -n "${last:-}" ] && [ "$first" -eq $((XT_TOP + 1)) ] && XT_ROW=$((last - first + 1)) && return 0
    XT_WHY="$1: no highlighted entry 0 right under the list's top ($XT_TOP); band: '${band}'"
    return 1
}

# The entry highlighted in a list that is scrolled to its top.
selected_row() # LIST ROW_HEIGHT EXPECTED
{
    local band first last top
    xt_rect "$1"
    top=$XT_TOP
    band=$(xt_highlight_band $((XT_LEFT + XT_WIDTH - 20)) "$top" "$XT_HEIGHT")
    read -r first last <<<"$band"
    if [ -n "${last:-}" ] && [ $((first - top - 1)) -eq $(($3 * $2)) ] && [ $((last - first + 1)) -eq "$2" ]; then
        return 0
    fi
    XT_WHY="$1: expected entry $3 highlighted (rows $((top + 1 + $3 * $2))..$((top + $3 * $2 + $2))), band: '${band}'"
    return 1
}

# Clicks or double-clicks an entry of a list that is scrolled to its top.
click_entry() # xt_click|xt_double_click LIST ROW ROW_HEIGHT
{
    xt_place "$2" 40 $((1 + $3 * $4 + $4 / 2))
    "$1" "$XT_X" "$XT_Y"
}

xt_expect 10 row_height Background_Selection
small_row=$XT_ROW
xt_expect 10 row_height Magick_list
large_row=$XT_ROW
xt_note "list rows are $small_row px (8.25 pt) and $large_row px (9.75 pt) high"

# Race: start-up shows Human/male, the last entry, so scroll up to Dwarf/male (entry 0),
# click it to read about it, then double-click it.
xt_place Race_Selection 40 40
xt_wheel_up "$XT_X" "$XT_Y"
click_entry xt_click Race_Selection 0 "$small_row"
xt_expect 5 selected_row Race_Selection "$small_row" 0
sleep 0.7 # apart from the click, so that the double click counts as one
click_entry xt_double_click Race_Selection 0 "$small_row"
green="0 250 0"
red="255 0 0"
white="255 255 255"
# Fields probed 3 px inside their top-left corner, clear of the frame and of the centred text.
xt_place Adjstrength 3 3; adj_st="$XT_X $XT_Y"
xt_place Adjconstitution 3 3; adj_cn="$XT_X $XT_Y"
xt_place Adjdexterity 3 3; adj_dx="$XT_X $XT_Y"
xt_place Adjcharisma 3 3; adj_ch="$XT_X $XT_Y"
xt_place Adjbeauty 3 3; adj_be="$XT_X $XT_Y"
xt_place Strength 3 3; base_st="$XT_X $XT_Y"
xt_place bow 3 3; bow="$XT_X $XT_Y"
xt_place dodge 3 3; dodge="$XT_X $XT_Y"
xt_expect 5 xt_all \
    "xt_is_near $adj_st $green 2 'Adjstrength of a Dwarf (9)'" \
    "xt_is_near $adj_cn $green 2 'Adjconstitution of a Dwarf (9)'" \
    "xt_is_near $adj_dx $red 2 'Adjdexterity of a Dwarf (7)'" \
    "xt_is_near $adj_ch $red 2 'Adjcharisma of a Dwarf (7)'" \
    "xt_is_near $adj_be $white 2 'Adjbeauty of a Dwarf (8)'"
xt_note "Dwarf/male applied"

# Background: "Army Training", entry 2.
click_entry xt_double_click Background_Selection 2 "$small_row"
xt_expect 5 selected_row Background_Selection "$small_row" 2

# One CP on ST, one on Bow (DX 6 allows a Bow of 0.25), then four level-ups: level 5.
xt_click_control ST_plus
xt_click_control bow_plus
for _ in 1 2 3 4; do
    xt_click_control levelup
    sleep 0.3
done

# The first spell of three colleges (willpower 8 meets the 6 that they need).
for college in 0 1 2; do
    click_entry xt_click Magick_list $college "$large_row"
    xt_expect 5 selected_row Magick_list "$large_row" $college
    click_entry xt_double_click Spell_list 0 "$small_row"
    sleep 0.3
done

# The first schematic of "Chemistry" (intelligence 8 meets its 7).
xt_click_control Tech_select
sleep 0.5
click_entry xt_double_click Schematic_list 0 "$small_row"
sleep 0.3

# The name.
name="Thrain Ironfoot"
xt_click_control PCname
xt_x xdotool type --delay 20 "$name"
sleep 0.3

# Save through the dialog.
out="$XT_TMP/out"
xt_save_as "$out/dwarf"

# The sheet as the rules make it.
#   Dwarf/male: ST 9 DX 7 CN 9 BE 8 IN 8 WP 8 PE 8 CH 7; the four tech skills 0.5.
#   Army Training: DX -1, ST +1, bow +0.25, melee +0.25 -> ST 10, DX 6.
#   Hit points 2 x 10 + 8 + 6 = 34, fatigue 2 x 9 + 8 + 6 = 32; speed 6, AC adj. -4.
#   ST +1: ST 11, hit points 36, carry weight 5500, damage bonus 1.  Bow +1: 1.25.
#   Four level-ups: level 5, hit points 44, fatigue 40.  CPs: 5 - 2 + 4 + 1 - 4 = 4.
lines=()
line=""
emit() { lines+=("$line"); line=""; }
zone() { printf -v line '%-*s' $(((${#line} / 14 + 1) * 14)) "$line"; } # the next 14-column zone
two() { line="$1$2"; zone; zone; line+="$3$4"; emit; }                   # LABEL VALUE LABEL VALUE

line="Name:  $name"; emit
line="Race:  Dwarf"; zone; line+="Background:  army training"; emit
emit
line="Level:  5"; emit
emit
line="Alternative Background: "; emit
emit
line="                  Primary Statistics"; emit
emit
two "Strength:      " 11 "Intelligence:  " 8
two "Constitution:  " 9 "Willpower:     " 8
two "Dexterity:     " 6 "Perception:    " 8
two "Charisma:      " 7 "Beauty:        " 8
emit
line="Hitpoints: 44      Fatigue: 40"; emit
emit
two "Carry Weight: " 5500 "Damage Bonus: " 1
emit
two "Armor Class adj.: " -4 "Speed: " 6
emit
emit
line="                           Skills"; emit
emit
two "Bow:         " 1.25 "Dodge:             " 0
two "Melee:       " 0.25 "Throwing:          " 0
two "Backstab:    " 0 "Pick Pocket:       " 0
two "Prowling:    " 0 "Spot Trap:         " 0
two "Gambling:    " 0 "Haggle:            " 0
two "Heal:        " 0 "Persuasion:        " 0
two "Repair:      " 0.5 "Firearms:          " 0.5
two "Pick Locks:  " 0.5 "Arm/Disarm Traps:  " 0.5
emit
emit
line="   Spells/Schematics"; emit
emit
for bought in "Unseen Force" "Sense Alignment" "Vitality of Air" "Charges"; do
    line=$bought; emit
done
expected="$XT_TMP/expected.txt"
printf '%s\r\n' "${lines[@]}" >"$expected"
[ "${#lines[@]}" -eq 39 ] || xt_fail "the test's own sheet has ${#lines[@]} lines, not 35 + 4"
xt_same_file "$expected" "$out/dwarf.txt"
xt_note "dwarf.txt holds the expected sheet"

# Colours on the screen after all this: ST 11, CN 9 green; DX 6, CH 7 red; BE 8 and the
# base ST neutral; the bought Bow green, Dodge (nothing bought) neutral.
xt_expect 10 xt_all \
    "xt_is_near $adj_st $green 2 'Adjstrength (11)'" \
    "xt_is_near $adj_cn $green 2 'Adjconstitution (9)'" \
    "xt_is_near $adj_dx $red 2 'Adjdexterity (6)'" \
    "xt_is_near $adj_ch $red 2 'Adjcharisma (7)'" \
    "xt_is_near $adj_be $white 2 'Adjbeauty (8)'" \
    "xt_is_near $base_st $white 2 'Strength, the base field'" \
    "xt_is_near $bow $green 2 'bow, with a point bought'" \
    "xt_is_near $dodge $white 2 'dodge, with nothing bought'"
xt_note "highlight colours as the rules give them"

xt_quit
echo "PASS: end_to_end_test"
