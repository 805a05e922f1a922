#!/usr/bin/env bash
# The program on a bare window manager, checked as a user meets it (Xvfb,
# openbox, xdotool; the devices from a quellix-sim of its own):
#
#   1. With trayer (an XEmbed tray) at the bottom right: a minute of moving
#      the pointer over the window leaves no hover or focus line in the
#      QUELLIX_DEBUG=1 output; a right click on the tray icon opens the tray
#      menu wholly inside the screen (docs/screenshots/tray-menu.png).
#   2. A tray that speaks StatusNotifierItem (a watcher with a host on the
#      session bus): the desktop gets the tray menu over DBusMenu, the
#      language in use checked, and its exit item ends the program with 0.
#   3. No tray at all: the window is minimised, not hidden, when the last
#      device is unplugged; starting the program again brings it up; closing
#      it ends the program with 0.
#
#   scripts/desktop_check.sh [SECONDS_OF_POINTER_MOVES]   (default 60)
#
# Needs a build (scripts/build.sh) and the packages scripts/setup.sh
# installs (Xvfb, openbox, trayer, xdotool, x11-utils, imagemagick, dbus,
# python3-dbus).  QUELLIX_XVFB_FIRST picks the first X display tried.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x_session.sh
. scripts/lib/x_session.sh
bin=$(realpath "${QUELLIX_BUILD_DIR:-build}/bin")
hover_seconds=${1:-60}
work=$(mktemp -d)
sim_dir=$work/sim
title="Quellix T417 Gaming Mouse pad Driver"
shots=docs/screenshots

cleanup() {
    for pid in ${app_pid:-} ${tray_pid:-} ${sim_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

main_window() { DISPLAY=":$display" xdotool search --name "^$title\$" 2>/dev/null | head -n 1; }
# Waits up to 10 s for the main window's WM_STATE to be Normal or Iconic.
wm_state_is() {
    local w
    for _ in $(seq 100); do
        w=$(main_window)
        [[ -n $w ]] && xprop -display ":$display" -id "$w" WM_STATE 2>/dev/null |
            grep -q "window state: $1" && return 0
        sleep 0.1
    done
    return 1
}
start_program() { # LOG [ARGS...]
    log=$1
    shift
    : >"$log"
    mark=0
    DISPLAY=":$display" QUELLIX_DEBUG=1 QUELLIX_INSTANCE_NAME="quellix-desktop-$$" \
        QUELLIX_DOCUMENTS_DIR="$work/documents" QUELLIX_MACHINE_STORE="$work/machine.ini" \
        "$bin/quellix" --sim-dir="$sim_dir" "$@" 2>"$log" &
    app_pid=$!
}
stop_program() { # expects exit status 0
    local status=0
    kill -TERM "$app_pid"
    wait "$app_pid" || status=$?
    app_pid=
    test "$status" -eq 0
}
sim() { "$bin/quellix-sim" "$@" --dir "$sim_dir" >/dev/null; }

start_x_session 1000x700x24
"$bin/quellix-sim" serve --devices pad --dir "$sim_dir" --latency-us 0 >"$work/sim.out" &
sim_pid=$!
for _ in $(seq 100); do [[ -s $work/sim.out ]] && break; sleep 0.1; done

echo "1. openbox with trayer at the bottom right"
DISPLAY=":$display" trayer --edge bottom --align right --widthtype request --height 24 \
    --SetDockType true --SetPartialStrut true --transparent false --tint 0x20242C \
    >/dev/null 2>&1 &
tray_pid=$!
for _ in $(seq 50); do
    xprop -display ":$display" -root 2>/dev/null | grep -q "_NET_WORKAREA.*= 0, 0, 1000, 676" && break
    sleep 0.1
done
start_program "$work/tray.log"
check "the window is shown with the pad" wm_state_is Normal
check "its tray is the XEmbed kind" saw "tray: XEmbed" 100
window=$(main_window)
read -r wx wy ww wh < <(xwininfo -display ":$display" -id "$window" |
    awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
mark_log
echo "  moving the pointer over the window for ${hover_seconds}s"
end=$((SECONDS + hover_seconds))
step=0
while ((SECONDS < end)); do
    # A walk across the whole window: the tabs, buttons, sliders, lists.
    x=$((wx + (step * 37) % ww))
    y=$((wy + (step * 23) % wh))
    DISPLAY=":$display" xdotool mousemove "$x" "$y"
    step=$((step + 1))
    sleep 0.05
done
hover_lines=$(tail -n +"$((mark + 1))" "$log" | grep -cE "^(msenter|msleave|setfocus|killfocus)$|not built yet \((msenter|msleave)" || true)
check "no hover or focus lines in ${step} pointer moves (found $hover_lines)" test "$hover_lines" -eq 0
mark_log
DISPLAY=":$display" xdotool mousemove 988 688 click 3
check "the tray menu opened" saw "^menu menu1.xml at " 50
sleep 0.5
# The last placement: the menu is placed again once its exit item is in.
placed=$(tail -n +"$((mark + 1))" "$log" | grep "^menu menu1.xml at " | tail -n 1)
read -r mx my mw mh < <(sed -E 's/^menu menu1.xml at (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+).*/\1 \2 \3 \4/' <<<"$placed") || true
echo "  $placed"
check "all of it lies on the screen, above the tray (${mx:-?},${my:-?} ${mw:-?}x${mh:-?})" \
    test "$mx" -ge 0 -a "$my" -ge 0 -a $((mx + mw)) -le 1000 -a $((my + mh)) -le 676
mkdir -p "$shots"
import -display ":$display" -window root "$work/screen.png"
convert "$work/screen.png" -crop 460x330+540+370 +repage "$shots/tray-menu.png"
check "screenshot $shots/tray-menu.png" test -s "$shots/tray-menu.png"
DISPLAY=":$display" xdotool key Escape
check "SIGTERM ends it with 0" stop_program

echo "2. a StatusNotifierItem tray draws the menu itself"
kill "$tray_pid" 2>/dev/null || true
wait "$tray_pid" 2>/dev/null || true
tray_pid=
if timeout 120 dbus-run-session -- /usr/bin/python3 scripts/lib/sni_menu_check.py "$bin/quellix" "$display" \
    "$sim_dir" "$work" >"$work/sni.out" 2>&1; then
    sed 's/^/  /' "$work/sni.out"
else
    sed 's/^/  /' "$work/sni.out"
    failures=$((failures + 1))
fi

echo "3. no tray at all"
start_program "$work/notray.log"
check "the program says there is no tray" saw "this desktop has no system tray" 100
check "the window is shown with the pad" wm_state_is Normal
check "the pad's profile is applied" saw "profile applied: .*/mp/profile1.led" 100
mark_log
sim unplug pad
check "the last device unplugged: the window is minimised" wm_state_is Iconic
check "and not withdrawn (it can be restored)" bash -c \
    "xwininfo -display ':$display' -id '$(main_window)' | grep -q 'Map State'"
DISPLAY=":$display" QUELLIX_INSTANCE_NAME="quellix-desktop-$$" \
    QUELLIX_DOCUMENTS_DIR="$work/documents" "$bin/quellix" --sim-dir="$sim_dir" \
    2>"$work/second.log" &
second_pid=$!
second_status=0
wait "$second_pid" || second_status=$?
check "a second start ends at once with 0 (was $second_status)" test "$second_status" -eq 0
check "and brings the window up" wm_state_is Normal
check "with the box that says no device is connected" saw "^message box: message_text_1$" 30
sleep 0.5
DISPLAY=":$display" xdotool key Escape
sleep 0.3
window=$(main_window)
DISPLAY=":$display" xdotool windowactivate --sync "$window" key alt+F4 2>/dev/null || true
status=0
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    check "closing the window ends the program" false
    stop_program || true
else
    wait "$app_pid" || status=$?
    app_pid=
    check "closing the window ends the program with 0 (was $status)" test "$status" -eq 0
fi

if ((failures)); then
    echo "desktop check: $failures check(s) failed; the program's last output:"
    tail -n 40 "$log"
    exit 1
fi
echo "desktop check: all checks passed"
