#!/usr/bin/env bash
# SAVE through the real file dialog, driven from the keyboard: cancelling writes nothing;
# a name typed without an extension gets ".txt"; the file holds the start-up sheet; a name
# typed with double quotes is saved exactly as typed, asking before it replaces a file. The
# question is about the file written (".notes" asks about ".notes.txt"); a name that is a
# folder once completed opens it; "." and ".." are left to the system, after any link. A
# pasted name loses one line break at its end and is refused with one inside; the sheet
# goes into the folder the planner started in, also where its name is not valid UTF-8. A
# folder the dialog cannot show is refused, and the sheet goes into the folder it shows.
set -u
# shellcheck source=SCRIPTDIR/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Clicks SAVE, waits for the dialog and types NAME and Return into it.
open_dialog_and_type() # NAME
{
    xt_click_control SAVE
    xt_wait_save_dialog
    xt_x xdotool type --delay 20 "$1"
    xt_x xdotool key Return
}

# Replaces the name in the dialog, which stays open, by NAME and presses Return.
type_again() # NAME
{
    sleep 0.5 # the dialog opens the folder typed before
    xt_x xdotool key ctrl+a
    xt_x xdotool type --delay 20 "$1"
    xt_x xdotool key Return
}

# Puts LINEs on the clipboard, joined by line breaks, as a user copies them out of a text:
# typed into the alternative background, which keeps line breaks, and copied from there.
copy_lines() # LINE...
{
    xt_click_control alternativebackground
    xt_x xdotool key ctrl+a BackSpace
    local line first=1
    for line in "$@"; do
        [ "$first" = 1 ] || xt_x xdotool key Return
        first=0
        [ -z "$line" ] || xt_x xdotool type --delay 20 "$line"
    done
    xt_x xdotool key ctrl+a ctrl+c
}

# Clicks SAVE, waits for the dialog, pastes the clipboard into it and presses Return.
open_dialog_and_paste()
{
    xt_click_control SAVE
    xt_wait_save_dialog
    xt_x xdotool key ctrl+v Return
}

# The question before a file is replaced, or a refusal: a second window titled "Save As".
question_window()
{
    xt_x xdotool search --onlyvisible --name "^Save As\$" 2>/dev/null | grep -vx "$XT_DIALOG" | head -n 1
}

wait_question() # WHAT
{
    QUESTION=""
    for _ in $(seq 50); do
        QUESTION=$(question_window)
        [ -n "$QUESTION" ] && return 0
        sleep 0.1
    done
    xt_fail "no question before replacing the file of $1"
}

no_question() # WHAT
{
    [ -z "$(question_window)" ] || xt_fail "a question came for $1"
}

answer_question() # KEY
{
    xt_x xdotool windowfocus --sync "$QUESTION" >/dev/null 2>&1
    xt_x xdotool key "$1"
    for _ in $(seq 50); do
        [ -z "$(question_window)" ] && return 0
        sleep 0.1
    done
    xt_fail "the question still shows after the key $1"
}

dialog_still_shows() # WHEN
{
    xt_x xdotool search --onlyvisible --name "^Save As\$" 2>/dev/null | grep -qx "$XT_DIALOG" ||
        xt_fail "the \"Save As\" dialog closed $1"
    # The keyboard goes back to the dialog, as it would for a user.
    xt_x xdotool windowfocus --sync "$XT_DIALOG" >/dev/null 2>&1
}

# The message line of the last screenshot, into FILE.
message_line() { xt_crop_control message_window "$1"; } # FILE

# The message line shows text: some of its pixels are the red of its text.
message_shows()
{
    local red
    message_line "$XT_TMP/shown.png"
    red=$(convert "$XT_TMP/shown.png" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 < 90 && $5 < 90 { n++ } END { print n + 0 }')
    XT_WHY="the message line shows no red text ($red red pixels)"
    [ "$red" -gt 20 ]
}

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

open_dialog_and_type "$out/sheet"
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
open_dialog_and_type "$quoted"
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
open_dialog_and_type "$quoted"
wait_question "\"$quoted\""
[ "$(cat "$quoted")" = "old sheet" ] || xt_fail "the file was replaced before the question was answered"
answer_question y
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after the question"
xt_same_file "$expected" "$quoted"
xt_note "the question before replacing it, answered Yes, replaced it"

# Names typed in a folder of their own, relative to the dialog's folder.
w="$out/w"
mkdir -p "$w/a/b" "$w/\"f\".txt"
ln -s a/b "$w/lnk"
echo "old notes" >"$w/.notes.txt"

# ".notes" is saved as ".notes.txt", so the dialog asks about that file first: "No" leaves
# it, the dialog stays, and "Yes" then replaces it.
open_dialog_and_type "$w"
type_again ".notes"
wait_question "\".notes\" with .notes.txt there"
answer_question n
sleep 0.5
[ "$(cat "$w/.notes.txt")" = "old notes" ] || xt_fail "\"No\" did not leave .notes.txt as it was"
dialog_still_shows "after \"No\""
xt_x xdotool key Return
wait_question "\".notes\" asked again"
answer_question y
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after \"Yes\" for .notes.txt"
xt_same_file "$expected" "$w/.notes.txt"
[ ! -e "$w/.notes" ] || xt_fail "the name \".notes\" was used as it stands"
xt_note ".notes asked about .notes.txt: No left it, Yes replaced it"

# The name "f" typed with its quotes is, completed, the folder named "f".txt: the dialog
# opens it, asks nothing and writes nothing; a name typed next is saved inside it.
open_dialog_and_type "$w"
type_again '"f"'
sleep 1
no_question "\"f\" with the folder \"f\".txt there"
dialog_still_shows "after \"f\" named a folder"
if [ ! -d "$w/\"f\".txt" ] || [ -n "$(ls -A "$w/\"f\".txt")" ]; then xt_fail "the folder \"f\".txt was changed"; fi
[ ! -e "$w/\"f\"" ] || xt_fail "\"f\" was written as a file"
type_again "inside"
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after a name inside \"f\".txt"
xt_wait_file "$w/\"f\".txt/inside.txt" 5
xt_note "\"f\" opened the folder \"f\".txt, and the next name was saved in it"

# With lnk a link to a/b, lnk/.. is a: the system resolves the name, quotes or not.
for name in 'lnk/../u.txt' 'lnk/../"q".txt'; do
    open_dialog_and_type "$w"
    type_again "$name"
    xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after $name"
    file=$w/a/${name#lnk/../}
    xt_wait_file "$file" 5
    xt_same_file "$expected" "$file"
    [ ! -e "$w/${name#lnk/../}" ] || xt_fail "$name was saved beside lnk"
done
xt_note "lnk/../u.txt and lnk/../\"q\".txt were both saved in a/"

# "~/" is the home folder, as the dialog reads it.
# shellcheck disable=SC2088 # typed into the dialog as it stands
open_dialog_and_type "~/at-home"
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after ~/at-home"
xt_wait_file "$HOME/at-home.txt" 5
xt_same_file "$expected" "$HOME/at-home.txt"
xt_note "\"~/at-home\" was saved in the home folder"

# A folder that does not exist: the save fails with a message, and no ".txt" name is made.
# The message names the folder typed: "nf2/" and "nf3/" give two different lines.
xt_shot
! message_shows || xt_fail "the message line shows text before the failed save"
for name in nf2 nf3; do
    open_dialog_and_type "$w"
    type_again "$name/"
    xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after $name/"
    xt_expect 5 message_shows
    sleep 0.3 # the whole line drawn
    xt_shot
    message_line "$XT_TMP/$name.png"
    [ ! -e "$w/$name" ] || xt_fail "$name/ was made"
done
differing=$(compare -metric AE "$XT_TMP/nf2.png" "$XT_TMP/nf3.png" null: 2>&1)
[ "${differing%% *}" != 0 ] || xt_fail "the failures of nf2/ and nf3/ show the same message"
if find "$out" -name '*.txt.txt' | grep -q .; then xt_fail "a name ending in .txt.txt was made"; fi
xt_note "nf2/ and nf3/ failed, each with a message of its own, and made nothing"

# A name pasted with a line break, as copied out of a terminal: one at its end is dropped,
# so the dialog asks about hero.txt, which is there, and "Yes" replaces it; one inside the
# name is refused in the dialog, which stays open. No name with a line break is made.
echo "old hero" >"$w/hero.txt"
copy_lines "$w/hero.txt" ""
open_dialog_and_paste
wait_question "\"hero.txt\" pasted with a line break at its end"
answer_question y
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after hero.txt and a line break"
xt_wait_file "$w/hero.txt" 5
for _ in $(seq 50); do
    [ "$(head -c 7 "$w/hero.txt")" = "Name:  " ] && break
    sleep 0.1
done
[ "$(head -c 7 "$w/hero.txt")" = "Name:  " ] || xt_fail "hero.txt was not replaced by the sheet"
copy_lines "$w/he" "ro.txt"
open_dialog_and_paste
wait_question "a name with a line break inside"
answer_question Return
dialog_still_shows "after a name with a line break was refused"
xt_x xdotool key Escape
xt_wait_dialog_gone "$XT_DIALOG" 10 "the cancelled \"Save As\" dialog"
made=$(find "$out" -name $'*[\n\r]*')
[ -z "$made" ] || xt_fail "a name with a line break was made: $made"
xt_note "a line break at the end of a name was dropped, one inside it refused"
xt_quit

# Folder names that are not valid UTF-8, which the dialog shows with U+FFFD in place of
# their bytes. The planner starts in caf\xe9, beside a folder really named caf + U+FFFD that
# holds a sheet.txt: the sheet goes into caf\xe9, asking nothing, and a second save asks
# about caf\xe9's own sheet.txt and replaces it. The dialog lists the two folders as one
# "caf\xef\xbf\xbd"; a name typed in the folder chosen there is refused, as either could be meant.
names=$XT_TMP/names
cafe=$names/caf$'\xe9'
sibling=$names/caf$'\xef\xbf\xbd'
mkdir -p "$cafe" "$sibling"
echo "sibling" >"$sibling/sheet.txt"
xt_start_app "$cafe"
xt_wait_window
open_dialog_and_type "sheet"
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog started in caf\\xe9"
xt_wait_file "$cafe/sheet.txt" 5
xt_same_file "$expected" "$cafe/sheet.txt"
echo "old sheet" >"$cafe/sheet.txt"
open_dialog_and_type "sheet"
wait_question "sheet.txt in caf\\xe9"
answer_question y
xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after the question in caf\\xe9"
xt_same_file "$expected" "$cafe/sheet.txt"

open_dialog_and_type "$names"
sleep 0.5 # the dialog opens the folder typed
# From the name to the list of files, "c" to select caf\xef\xbf\xbd, Return to open it, and back
# to the name.
xt_x xdotool key shift+Tab
xt_x xdotool type --delay 20 c
xt_x xdotool key Return
sleep 0.5
xt_x xdotool key alt+n
type_again "other"
wait_question "a name in caf + U+FFFD, which two folders read as"
answer_question Return
dialog_still_shows "after a name in a folder that two folders read as was refused"
xt_x xdotool key Escape
xt_wait_dialog_gone "$XT_DIALOG" 10 "the cancelled \"Save As\" dialog"
[ "$(cat "$sibling/sheet.txt")" = sibling ] || xt_fail "the sheet.txt of caf + U+FFFD was changed"
made=$(find "$names" -type f ! -path "$cafe/sheet.txt" ! -path "$sibling/sheet.txt")
[ -z "$made" ] || xt_fail "more was saved: $made"
xt_note "started in caf\\xe9, the sheet went there only; the folder two folders read as was refused"

# A folder T holds hero.txt and a folder caf\xe9, which the dialog cannot show. Sent there as
# it reads it, caf + U+FFFD, the dialog says so and stays in T; hero.txt typed next is T's,
# so the dialog asks before it replaces it. The next dialog, after the same refusal and a
# cancel, saves in the folder it shows as well.
T=$XT_TMP/T
mkdir -p "$T/caf"$'\xe9'
for attempt in first next; do
    echo "old hero" >"$T/hero.txt"
    open_dialog_and_type "$T"
    type_again "$T/caf"$'\xef\xbf\xbd'
    wait_question "caf\\xe9, which the dialog cannot show ($attempt dialog)"
    answer_question Return
    dialog_still_shows "after a folder it cannot show ($attempt dialog)"
    if [ "$attempt" = next ]; then
        xt_x xdotool key Escape
        xt_wait_dialog_gone "$XT_DIALOG" 10 "the cancelled \"Save As\" dialog"
        open_dialog_and_type "hero"
    else
        type_again "hero.txt"
    fi
    wait_question "T's hero.txt ($attempt dialog)"
    answer_question y
    xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog after hero.txt in T"
    xt_same_file "$expected" "$T/hero.txt"
    [ -z "$(ls -A "$T/caf"$'\xe9')" ] || xt_fail "saved in caf\\xe9, which the dialog did not show"
done
xt_note "a folder the dialog cannot show was refused, and the sheet went into the folder it showed"

xt_quit
echo "PASS: save_dialog_test"
