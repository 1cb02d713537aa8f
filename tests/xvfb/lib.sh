# shellcheck shell=bash
# Shared helpers for the tests that drive the real program in an X server of its own.
# Source it, then: xt_begin PROGRAM [LAYOUT_RECT] (or its steps: xt_setup, xt_start_x,
# xt_start_app, xt_wait_window).
#
# Places are client coordinates of the main window in pixels, the helpers add the window's
# position on the screen. Every control's place comes from the layout table through the
# program layout_rect (built beside the planner): name the control, as xt_rect,
# xt_place and xt_click_control do, rather than writing its pixels.
# Every wait is bounded, and xt_cleanup (run on every exit) ends the program, the X server
# and the session bus by their process ids and removes the private folder.
# The globals are read by the scripts that source this file:
# shellcheck disable=SC2034

XT_TITLE="Velmora Character Planner"
XT_SCREEN=1280x1024x24
XT_LIMIT=110 # seconds: the longest the X server or the program may live, whatever happens

XT_TMP=""
XT_LAYOUT=""
XT_XVFB_PID=""
XT_BUS_PID=""
XT_APP_PID=""
XT_APP_RC=""
XT_WIN=""
XT_DIALOG=""
XT_WX=0
XT_WY=0
XT_SHOT=""
XT_WHY=""
XT_LEFT=0 XT_TOP=0 XT_WIDTH=0 XT_HEIGHT=0
XT_X=0 XT_Y=0

xt_note() { echo "-- $*"; }

xt_fail()
{
    echo "FAIL: $*" >&2
    # XT_KEEP=FOLDER keeps the last screenshot of a failed run for a look.
    if [ -n "${XT_KEEP:-}" ] && [ -n "$XT_SHOT" ] && [ -f "$XT_SHOT" ]; then
        cp "$XT_SHOT" "$XT_KEEP/$(basename "$0" .sh)-failure.png" && echo "screenshot kept in $XT_KEEP" >&2
    fi
    if [ -n "$XT_TMP" ] && [ -s "$XT_TMP/app.log" ]; then
        echo "---- program output ----" >&2
        tail -n 40 "$XT_TMP/app.log" >&2
    fi
    exit 1
}

xt_cleanup()
{
    local rc=$?
    trap - EXIT
    local pid
    for pid in "$XT_APP_PID" "$XT_XVFB_PID" "$XT_BUS_PID"; do
        [ -n "$pid" ] || continue
        if kill -0 "$pid" 2>/dev/null; then
            kill -TERM "$pid" 2>/dev/null
            for _ in $(seq 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            kill -KILL "$pid" 2>/dev/null
        fi
        wait "$pid" 2>/dev/null
    done
    [ -n "$XT_TMP" ] && rm -rf "$XT_TMP"
    exit "$rc"
}

# Checks the tools, makes a private HOME and runtime folder, arms the clean-up and starts
# a session bus of the tests' own.
# LAYOUT_RECT defaults to the layout_rect beside PROGRAM, where the build puts it.
xt_setup() # PROGRAM [LAYOUT_RECT]
{
    [ -n "${1:-}" ] || xt_fail "usage: $0 /path/to/velmora-planner [/path/to/layout_rect]"
    [ -x "$1" ] || xt_fail "program not found or not executable: $1"
    XT_PROGRAM=$(readlink -f "$1")
    XT_LAYOUT=${2:-$(dirname "$XT_PROGRAM")/layout_rect}
    [ -x "$XT_LAYOUT" ] || xt_fail "layout_rect not found or not executable: $XT_LAYOUT"
    XT_LAYOUT=$(readlink -f "$XT_LAYOUT")
    local tool
    for tool in Xvfb xdotool import convert compare timeout; do
        command -v "$tool" >/dev/null 2>&1 || xt_fail "missing tool: $tool"
    done

    XT_TMP=$(mktemp -d "/tmp/velmora-xvfb.XXXXXX") || xt_fail "cannot make a temporary folder"
    trap xt_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM HUP

    mkdir -p "$XT_TMP/home" "$XT_TMP/runtime" "$XT_TMP/out"
    chmod 700 "$XT_TMP/runtime"
    export HOME="$XT_TMP/home"
    export XDG_RUNTIME_DIR="$XT_TMP/runtime"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share"
    # Nothing of the caller's desktop may reach the program: not its session bus, no other
    # platform, no scaling that would move the controls.
    unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS \
        QT_ENABLE_HIGHDPI_SCALING QT_AUTO_SCREEN_SCALE_FACTOR QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME
    export QT_QPA_PLATFORM=xcb
    xt_start_bus
}

# Waits until a server started in the background has written where it can be reached into
# FILE; fails when it ends first, or after 10 s.
xt_wait_server() # PID NAME FILE WHAT LOG
{
    for _ in $(seq 100); do
        [ -s "$3" ] && return 0
        kill -0 "$1" 2>/dev/null || xt_fail "$2 did not start: $(cat "$5")"
        sleep 0.1
    done
    xt_fail "$2 gave no $4 within 10 s"
}

# A session bus for the program. Without one, D-Bus starts one itself where dbus-x11 is
# installed, as on desktop machines, and writes .dbus/ in the home folder, which would hide
# what the planner itself writes there. Its configuration names no folders of services, so
# that nothing is started on the program's behalf either (an accessibility bus writes in the
# home folder itself), and takes only the EXTERNAL login, which keeps no keys in the home
# folder. Where dbus-daemon is missing, so is what would start a bus: the program runs
# without one.
xt_start_bus()
{
    if ! command -v dbus-daemon >/dev/null 2>&1; then
        xt_note "no dbus-daemon: the program runs without a session bus"
        return
    fi
    mkdir -p "$XT_TMP/bus"
    cat >"$XT_TMP/bus/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XT_TMP/bus/socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    timeout -k 5 "$XT_LIMIT" dbus-daemon --nofork --nopidfile --config-file="$XT_TMP/bus/session.conf" \
        --print-address=3 3>"$XT_TMP/bus/address" </dev/null >"$XT_TMP/bus.log" 2>&1 &
    XT_BUS_PID=$!
    xt_wait_server "$XT_BUS_PID" dbus-daemon "$XT_TMP/bus/address" address "$XT_TMP/bus.log"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$XT_TMP/bus/address")
    export DBUS_SESSION_BUS_ADDRESS
}

# Starts Xvfb on the first free display (it picks one itself, so parallel runs never collide).
xt_start_x()
{
    timeout -k 5 "$XT_LIMIT" Xvfb -displayfd 3 -screen 0 "$XT_SCREEN" -nolisten tcp \
        3>"$XT_TMP/display" </dev/null >"$XT_TMP/xvfb.log" 2>&1 &
    XT_XVFB_PID=$!
    xt_wait_server "$XT_XVFB_PID" Xvfb "$XT_TMP/display" display "$XT_TMP/xvfb.log"
    local n
    n=$(tr -dc '0-9' <"$XT_TMP/display")
    [ -n "$n" ] || xt_fail "Xvfb gave no display within 10 s"
    export DISPLAY=":$n"
    xt_note "X server on $DISPLAY"
}

# Starts the program in the private folder, or in FOLDER, so that its file dialog opens there.
xt_start_app() # [FOLDER]
{
    (cd "${1:-$XT_TMP}" && exec timeout -k 5 "$XT_LIMIT" "$XT_PROGRAM") </dev/null >"$XT_TMP/app.log" 2>&1 &
    XT_APP_PID=$!
}

xt_x() { timeout 15 "$@"; }

# The rectangle of a control of the layout table, by its name (Form1: the whole client
# area), in XT_LEFT, XT_TOP, XT_WIDTH and XT_HEIGHT; fails on a name the table lacks.
xt_rect() # NAME
{
    local out
    out=$("$XT_LAYOUT" "$1" 2>&1) || xt_fail "$out"
    read -r XT_LEFT XT_TOP XT_WIDTH XT_HEIGHT <<<"$out"
}

# What control NAME shows in the last screenshot, cropped into FILE.
xt_crop_control() # NAME FILE
{
    xt_rect "$1"
    convert "$XT_SHOT" -crop "${XT_WIDTH}x${XT_HEIGHT}+$((XT_WX + XT_LEFT))+$((XT_WY + XT_TOP))" +repage "$2"
}

# A place inside a control, DX and DY pixels from its top-left corner ("mid": half its
# width or height), in XT_X and XT_Y; XT_LEFT... hold the control's rectangle.
xt_place() # NAME DX DY
{
    xt_rect "$1"
    local dx=$2 dy=$3
    [ "$dx" = mid ] && dx=$((XT_WIDTH / 2))
    [ "$dy" = mid ] && dy=$((XT_HEIGHT / 2))
    XT_X=$((XT_LEFT + dx))
    XT_Y=$((XT_TOP + dy))
}

# Fails unless the pixel X,Y lies outside every control of the table, shown or hidden (a
# label that grows to fit its caption may still reach it; the colour test then says so).
xt_clear() # X Y
{
    local out
    out=$("$XT_LAYOUT" --at "$1" "$2" 2>&1) || xt_fail "$out"
    [ -z "$out" ] || xt_fail "$1,$2 is meant to be clear of every control but lies in: ${out//$'\n'/ }"
}

# Waits for the main window, reads its client position and checks its size.
xt_wait_window()
{
    XT_WIN=$(xt_x xdotool search --sync --onlyvisible --name "^$XT_TITLE" 2>/dev/null | head -n 1)
    [ -n "$XT_WIN" ] || xt_fail "no window titled \"$XT_TITLE\" within 15 s"
    local X="" Y="" WIDTH="" HEIGHT="" SCREEN WINDOW # set by --shell
    eval "$(xt_x xdotool getwindowgeometry --shell "$XT_WIN")"
    [ -n "$X" ] && [ -n "$Y" ] || xt_fail "cannot read the place of window $XT_WIN"
    XT_WX=$X
    XT_WY=$Y
    xt_rect Form1
    [ "${WIDTH}x${HEIGHT}" = "${XT_WIDTH}x${XT_HEIGHT}" ] ||
        xt_fail "window is ${WIDTH}x${HEIGHT}, expected ${XT_WIDTH}x${XT_HEIGHT}"
    local name
    name=$(xt_x xdotool getwindowname "$XT_WIN")
    [ "$name" = "Velmora Character Planner          v 1.5" ] || xt_fail "window title is \"$name\""
    xt_note "window $XT_WIN at $XT_WX,$XT_WY"
}

# The usual start of a test: an X server of its own, the program in it, its window shown.
xt_begin() # PROGRAM [LAYOUT_RECT]
{
    xt_setup "$@"
    xt_start_x
    xt_start_app
    xt_wait_window
}

# Moves the pointer off the window, so that no tool tip covers what a screenshot looks at.
xt_park() { xt_x xdotool mousemove --sync 2 2; }

xt_click() # X Y
{
    xt_x xdotool mousemove --sync $((XT_WX + $1)) $((XT_WY + $2)) click 1 || xt_fail "xdotool click at $1,$2 failed"
    xt_park
}

# A click on the centre of a control (a button, a field), by its name.
xt_click_control() # NAME
{
    xt_place "$1" mid mid
    xt_click "$XT_X" "$XT_Y"
}

xt_double_click()
{
    xt_x xdotool mousemove --sync $((XT_WX + $1)) $((XT_WY + $2)) click --repeat 2 --delay 80 1 ||
        xt_fail "xdotool double click at $1,$2 failed"
    xt_park
}

# The mouse wheel, up, over a place: scrolls a list to its top.
xt_wheel_up()
{
    xt_x xdotool mousemove --sync $((XT_WX + $1)) $((XT_WY + $2)) click --repeat 6 --delay 40 4 ||
        xt_fail "xdotool wheel at $1,$2 failed"
    xt_park
}

# A screenshot of the whole screen into $XT_SHOT.
xt_shot()
{
    XT_SHOT="$XT_TMP/shot.png"
    xt_x import -window root "$XT_SHOT" 2>/dev/null || xt_fail "import -window root failed"
}

# "R G B" of the pixel at a client place of the last screenshot.
xt_pixel()
{
    convert "$XT_SHOT" -crop "1x1+$((XT_WX + $1))+$((XT_WY + $2))" +repage -depth 8 txt:- |
        sed -n 's/^0,0: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# Colour tests on the last screenshot; on a miss they say why in XT_WHY.
# The wood of the picture, at a place that the table keeps clear of every control.
xt_is_brown() # X Y WHAT
{
    xt_clear "$1" "$2"
    local r g b
    read -r r g b <<<"$(xt_pixel "$1" "$2")"
    if [ -n "$b" ] && [ "$r" -ge 20 ] && [ "$r" -le 130 ] && [ "$g" -ge 10 ] && [ "$g" -le 100 ] &&
        [ "$b" -ge 5 ] && [ "$b" -le 90 ] && [ "$r" -gt "$g" ] && [ "$g" -gt "$b" ]; then
        return 0
    fi
    XT_WHY="$3 at $1,$2 is RGB ${r:-?},${g:-?},${b:-?}, not the dark brown of the wood"
    return 1
}

xt_is_near() # X Y R G B TOLERANCE WHAT
{
    local r g b d
    read -r r g b <<<"$(xt_pixel "$1" "$2")"
    XT_WHY="$7 at $1,$2 is RGB ${r:-?},${g:-?},${b:-?}, expected $3,$4,$5 (+-$6)"
    [ -n "$b" ] || return 1
    for d in $((r - $3)) $((g - $4)) $((b - $5)); do
        [ "${d#-}" -le "$6" ] || return 1
    done
    return 0
}

# Repeats "screenshot, then COMMAND" until COMMAND passes, for at most SECONDS; then fails
# with the last reason. Drawing follows events a little later, so checks poll.
xt_expect() # SECONDS COMMAND...
{
    local deadline=$((SECONDS + $1))
    shift
    while :; do
        xt_shot
        "$@" && return 0
        [ "$SECONDS" -lt "$deadline" ] || xt_fail "$XT_WHY"
        sleep 0.2
    done
}

# Several colour tests on one screenshot, as one command for xt_expect.
xt_all() # "COMMAND ARGS" ...
{
    local c
    for c in "$@"; do
        eval "$c" || return 1
    done
}

# The rows of a list's highlighted (selected) entry, scanned down one column of the last
# screenshot: prints "FIRST LAST" in client coordinates, or nothing when none is highlighted.
xt_highlight_band() # X TOP HEIGHT
{
    convert "$XT_SHOT" -crop "1x$3+$((XT_WX + $1))+$((XT_WY + $2))" +repage -depth 8 txt:- |
        sed -n 's/^0,\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
        awk -v top="$2" '
            # The selection colour is a clear blue, far from white items and the brown wood.
            $4 > 150 && $2 < 110 && $3 > 100 && $3 < 190 { if (first == "") first = $1; last = $1 }
            END { if (first != "") print top + first, top + last }'
}

# Waits until the program has ended and puts its exit status in XT_APP_RC; fails when
# it still runs after SECONDS.
xt_wait_exit() # SECONDS WHAT
{
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$XT_APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$XT_APP_PID" 2>/dev/null && xt_fail "the program still runs $1 s after $2"
    XT_APP_RC=0
    wait "$XT_APP_PID" || XT_APP_RC=$?
    XT_APP_PID=""
}

# Clicks Quit; fails unless the program then ends with status 0.
xt_quit()
{
    xt_click_control Quit
    xt_wait_exit 10 "a click on Quit"
    [ "$XT_APP_RC" = 0 ] || xt_fail "the program ended with status $XT_APP_RC after Quit, expected 0"
    xt_note "Quit ended the program with status 0"
}

# Waits for the file dialog titled "Save As" and for it to take the keyboard; its id goes
# to XT_DIALOG.
xt_wait_save_dialog()
{
    local dialog
    dialog=$(xt_x xdotool search --sync --onlyvisible --name "^Save As\$" 2>/dev/null | head -n 1)
    [ -n "$dialog" ] || xt_fail "no \"Save As\" dialog within 15 s after SAVE"
    for _ in $(seq 50); do
        [ "$(xt_x xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && break
        sleep 0.1
    done
    if [ "$(xt_x xdotool getwindowfocus 2>/dev/null)" != "$dialog" ]; then
        # The program gives its dialog the focus itself; without a window manager this is
        # the only other way, and it may be refused.
        echo "note: the dialog did not take the keyboard; asking for it" >&2
        xt_x xdotool windowfocus "$dialog" >/dev/null 2>&1
        sleep 0.5
    fi
    XT_DIALOG=$dialog
}

# Waits until the "Save As" dialog with this id no longer shows.
xt_wait_dialog_gone() # WINDOW SECONDS WHAT
{
    for _ in $(seq $(($2 * 10))); do
        xt_x xdotool search --onlyvisible --name "^Save As\$" 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.1
    done
    xt_fail "$3 still shows after $2 s"
}

# SAVE, then NAME typed into the "Save As" dialog and Return; waits for NAME.txt.
xt_save_as() # NAME
{
    xt_click_control SAVE
    xt_wait_save_dialog
    xt_x xdotool type --delay 20 "$1"
    xt_x xdotool key Return
    xt_wait_dialog_gone "$XT_DIALOG" 10 "the \"Save As\" dialog"
    xt_wait_file "$1.txt" 5
}

# Waits until a file exists and is not empty; fails after SECONDS.
xt_wait_file() # FILE SECONDS
{
    for _ in $(seq $(($2 * 10))); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    xt_fail "no $1 after $2 s; its folder holds: $(ls -A "$(dirname "$1")" | tr '\n' ' ')"
}

# Compares a written file with the expected bytes, within 5 s; shows both, line ends visible, on a miss.
xt_same_file() # EXPECTED ACTUAL
{
    # The sheet is written once the dialog has gone, so a file being replaced may still hold
    # its old bytes for a moment: wait a little for the new ones before calling it a miss.
    for _ in $(seq 50); do
        cmp -s "$1" "$2" && return 0
        sleep 0.1
    done
    echo "---- expected (cat -A) ----" >&2
    cat -A "$1" >&2
    echo "---- written (cat -A) ----" >&2
    cat -A "$2" >&2
    echo "---- diff ----" >&2
    diff <(cat -A "$1") <(cat -A "$2") >&2
    xt_fail "$2 differs from the expected sheet"
}
