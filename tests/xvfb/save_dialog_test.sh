#!/usr/bin/env bash
# SAVE through the real file dialog, driven from the keyboard: cancelling writes nothing;
# a name typed without an extension gets ".txt"; the file holds the start-up sheet; a name
# typed with double quotes is saved exactly as typed, asking before it replaces a file.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

xt_begin "${1:-}" "${2:-}"
xt_expect 10 xt_is_brown 300 100 "the picture"

out="$XT_TMP/out"

# Cancel first: no file, and the program goes on.
xt_click_control SAVE
xt_wait_save_dialog
xt_x xdotool key Escape
xt_wait_dialog_gone "$XT_DIALOG" 10 "the cancelled \"Save As\" dialog"
sleep 0.5 # a file written late would still be caught
[ -z "$(ls -A "$out")" ] || xt_fail "cancelling the dialog wrote: $(ls -A "$out")"
kill -0 "$XT_APP_PID" 2>/dev/null || xt_fail "the program ended after the dialog was cancelled"
xt_note "cancel wrote nothing"

xt_click_control SAVE
xt_wait_save_dialog
xt_x xdotool type --delay 20 "$out/sheet"
xt_x xdotool key Return
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog"
xt_wait_file "$out/sheet.txt" 5
[ ! -e "$out/sheet" ] || xt_fail "the name typed without an extension was used as it stands"
[ "$(ls -A "$out")" = sheet.txt ] || xt_fail "the save left more than sheet.txt: $(ls -A "$out")"

# The sheet right after start-up: 35 lines, 1111 bytes, every line ending in CR LF.
expected="$XT_TMP/expected.txt"
printf '%s\r\n' \
    'Name:  ' \
    'Race:  Human/male           Background:  none' \
    '' \
    'Level:  1' \
    '' \
    'Alternative Background: ' \
    '' \
    '                  Primary Statistics' \
    '' \
    'Strength:      8                          Intelligence:  8' \
    'Constitution:  8                          Willpower:     8' \
    'Dexterity:     8                          Perception:    8' \
    'Charisma:      8                          Beauty:        8' \
    '' \
    'Hitpoints: 30      Fatigue: 30' \
    '' \
    'Carry Weight: 000                         Damage Bonus: 00' \
    '' \
    'Armor Class adj.: 00                      Speed: 00' \
    '' \
    '' \
    '                           Skills' \
    '' \
    'Bow:         0                            Dodge:             0' \
    'Melee:       0                            Throwing:          0' \
    'Backstab:    0                            Pick Pocket:       0' \
    'Prowling:    0                            Spot Trap:         0' \
    'Gambling:    0                            Haggle:            0' \
    'Heal:        0                            Persuasion:        0' \
    'Repair:      0                            Firearms:          0' \
    'Pick Locks:  0                            Arm/Disarm Traps:  0' \
    '' \
    '' \
    '   Spells/Schematics' \
    '' >"$expected"
[ "$(wc -c <"$expected")" -eq 1111 ] || xt_fail "the test's own start-up sheet is not 1111 bytes"
xt_same_file "$expected" "$out/sheet.txt"
xt_note "sheet.txt holds the start-up sheet byte for byte"

# Double quotes are legal in a file name: the sheet goes under exactly the name typed, not
# under the quoted part in the dialog's folder, whose files stay as they were.
quoted="$out/say \"hi\" now.txt"
for unrelated in "$XT_TMP/hi.txt" "$XT_TMP/hi"; do echo "unrelated" >"$unrelated"; done
xt_click_control SAVE
xt_wait_save_dialog
xt_x xdotool type --delay 20 "$quoted"
xt_x xdotool key Return
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after a name with quotes"
xt_wait_file "$quoted" 5
xt_same_file "$expected" "$quoted"
for unrelated in "$XT_TMP/hi.txt" "$XT_TMP/hi"; do
    [ "$(cat "$unrelated")" = unrelated ] || xt_fail "saving under a name with quotes changed $unrelated"
done
if [ -e "$XT_TMP/hi.txt.txt" ] || [ -e "$out/hi.txt" ]; then xt_fail "the quoted part was used as a name"; fi
xt_note "a name with quotes is saved as typed"

# The same name again: the dialog asks before it replaces the file; "Yes" replaces it.
echo "old sheet" >"$quoted"
xt_click_control SAVE
xt_wait_save_dialog
xt_x xdotool type --delay 20 "$quoted"
xt_x xdotool key Return
question=""
for _ in $(seq 50); do
    question=$(xt_x xdotool search --onlyvisible --name "^Save As\$" 2>/dev/null | grep -vx "$XT_DIALOG" | head -n 1)
    [ -n "$question" ] && break
    sleep 0.1
done
[ -n "$question" ] || xt_fail "no question before replacing \"$quoted\""
[ "$(cat "$quoted")" = "old sheet" ] || xt_fail "the file was replaced before the question was answered"
xt_x xdotool windowfocus --sync "$question" >/dev/null 2>&1
xt_x xdotool key y
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after the question"
xt_same_file "$expected" "$quoted"
xt_note "the question before replacing it, answered Yes, replaced it"

xt_quit
echo "PASS: save_dialog_test"
