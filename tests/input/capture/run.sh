#!/usr/bin/env bash
# The input capture on real desktops: the real capture armed in a real Qt
# window (capture_probe, which prints what it gets), driven by xdotool.
#
#   X11 (Xvfb + openbox; a second Qt window stands for another program):
#     a single-key capture gets keypad Enter as evdev 96 and Enter as 28,
#     Caps Lock still toggles, keys typed into the other program while the
#     capture is armed do not reach it, and do after a disarm and after
#     kill -9 of the capturing program; a recording of "ab" is press A,
#     release A, press B, release B, a held key (which repeats) is one press
#     and one release; clicks in the record area and outside the window are
#     recorded, the wheel and the click that stops the recording are not;
#     the focus moving away ends a recording.
#   Wayland (weston with Qt's Wayland plugin): the hint applies; keys
#     delivered by the compositor (weston's X11 backend in the same Xvfb,
#     fed by xdotool) and keys handed to the window (weston's headless
#     backend, no seat) are captured by evdev code.
#
#   tests/input/capture/run.sh [x11] [wayland]      (default: both)
#
# Needs a build with capture_probe (scripts/build.sh); installs Xvfb,
# openbox, xdotool, xset, weston and Qt's Wayland plugin when run as root
# and they are missing.
set -euo pipefail
cd "$(dirname "$0")/../../.."
probe=$(realpath -m "${QUELLIX_BUILD_DIR:-build}/bin/capture_probe")
if [[ ! -x $probe ]]; then
    echo "capture: $probe is missing; build first (scripts/build.sh)" >&2
    exit 1
fi
parts=("$@")
((${#parts[@]})) || parts=(x11 wayland)

source scripts/lib/packages.sh
install_packages capture xvfb x11-utils x11-xserver-utils openbox xdotool weston qt6-wayland \
    >/dev/null
# shellcheck source=scripts/lib/x_session.sh
. scripts/lib/x_session.sh

work=$(mktemp -d)
declare -A pid_of fd_of window_of
cleanup() {
    local name
    for name in "${!pid_of[@]}"; do
        kill "${pid_of[$name]}" 2>/dev/null || true
    done
    for pid in ${weston_pid:-} ${wm_pid:-} ${xvfb_pid:-}; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if [[ -n ${QUELLIX_CAPTURE_KEEP:-} ]]; then echo "capture: logs kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A display of its own, picked at random so that runs side by side do not
# meet.
start_own_xvfb() {
    local n
    for _ in $(seq 20); do
        n=$((1000 + RANDOM % 500))
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 50); do
            xdpyinfo -display ":$n" >/dev/null 2>&1 && break
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        if xdpyinfo -display ":$n" >/dev/null 2>&1; then
            display=$n
            return 0
        fi
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "capture: could not start Xvfb" >&2
    return 1
}

# start NAME [ENV=VALUE...] [-- PROBE ARGS]: starts a probe that reads
# commands from a pipe and logs to $work/NAME.log; waits for its window.
start() {
    local name=$1
    shift
    local vars=()
    while (($#)) && [[ $1 != -- ]]; do
        vars+=("$1")
        shift
    done
    (($#)) && shift
    mkfifo "$work/$name.in"
    : >"$work/$name.log"
    env "${vars[@]}" "$probe" "$@" <"$work/$name.in" >"$work/$name.log" 2>"$work/$name.err" &
    pid_of[$name]=$!
    local fd
    exec {fd}>"$work/$name.in"
    fd_of[$name]=$fd
    for _ in $(seq 100); do
        if grep -q "^ready " "$work/$name.log"; then
            window_of[$name]=$(sed -n 's/^ready \([0-9]*\) .*/\1/p' "$work/$name.log")
            return 0
        fi
        sleep 0.1
    done
    echo "capture: $name did not start:" >&2
    cat "$work/$name.err" >&2
    return 1
}
send() { echo "$2" >&"${fd_of[$1]}"; }
mark() { marks[$1]=$(wc -l <"$work/$1.log"); }
declare -A marks
# What NAME printed since its mark.
since() { tail -n +"$((${marks[$1]:-0} + 1))" "$work/$1.log"; }
# saw NAME LINE [TENTHS]: waits for the line since the mark.
saw() {
    for _ in $(seq "${3:-30}"); do
        since "$1" | grep -qxF -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
# Exactly these lines (of those matching PATTERN) since the mark.
exactly() { # NAME PATTERN EXPECTED-LINES...
    local name=$1 pattern=$2
    shift 2
    local got
    got=$(since "$name" | grep -E -- "$pattern" || true)
    [[ $got == "$(printf '%s\n' "$@" | sed '/^$/d')" ]] || {
        echo "        got: $(echo "$got" | paste -sd,)"
        return 1
    }
}
# Waits a moment for what a probe may still print, then checks it did not.
none() { # NAME PATTERN
    sleep 0.4
    ! since "$1" | grep -qE -- "$2"
}
caps_lock() { xset -display ":$display" q | grep -q "Caps Lock: *$1"; }
activate() {
    for _ in $(seq 30); do
        xdotool windowactivate "$1" 2>/dev/null || true
        [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]] && return 0
        sleep 0.1
    done
    return 1
}
# arm NAME REQUEST: true once the probe says it is armed.
arm() {
    mark "$1"
    send "$1" "arm $2"
    for _ in $(seq 30); do
        since "$1" | grep -q "^armed " && return 0
        if since "$1" | grep -q "^arm failed"; then
            since "$1" | sed 's/^/        /'
            return 1
        fi
        sleep 0.1
    done
    return 1
}

# refused NAME REQUEST: true once the probe says the arming failed.
refused() {
    mark "$1"
    send "$1" "arm $2"
    for _ in $(seq 30); do
        since "$1" | grep -q "^arm failed" && return 0
        since "$1" | grep -q "^armed " && return 1
        sleep 0.1
    done
    return 1
}

x11_part() {
    echo "X11: Xvfb with openbox"
    start_own_xvfb
    start_openbox
    export DISPLAY=":$display"
    start sink -- --sink
    start probe
    local sink=${window_of[sink]} window=${window_of[probe]}
    check "the capture's window is the active one" activate "$window"

    echo "1. one key for an assignment"
    check "armed" arm probe "keyboard-key keys"
    mark probe
    xdotool key KP_Enter
    check "keypad Enter is evdev 96" saw probe "key 96 up"
    mark probe
    xdotool key Return
    check "Enter is evdev 28" saw probe "key 28 up"
    check "  (and nothing else)" exactly probe "^key" "key 28 down" "key 28 up"
    mark probe
    xdotool key Caps_Lock
    check "Caps Lock is captured (evdev 58)" saw probe "key 58 up"
    check "Caps Lock still toggles (xset q)" caps_lock on
    xdotool key Caps_Lock
    check "and toggles back" caps_lock off

    echo "2. another program holds the keyboard"
    send probe disarm
    start grabber -- --grabber
    check "the other program grabbed the keyboard" saw grabber "grabbed yes" 50
    check "arming fails" refused probe "keyboard-key keys"
    check "  and says why ($(since probe | sed -n 's/^arm failed: //p'))" \
        grep -q "^arm failed: .*another program holds the keyboard" "$work/probe.log"
    kill "${pid_of[grabber]}"
    wait "${pid_of[grabber]}" 2>/dev/null || true
    unset 'pid_of[grabber]'
    check "once it is gone, arming succeeds" arm probe "keyboard-key keys"

    echo "3. keys typed into another program"
    check "the other program is the active window" activate "$sink"
    mark sink
    mark probe
    xdotool key x
    check "the capture gets them" saw probe "key 45 up"
    check "the other program does not" none sink "sink key"
    send probe disarm
    check "disarmed" saw probe disarmed
    xdotool key x
    check "after the disarm the other program gets the first key" saw sink "sink key 45 down"
    check "  and its release" saw sink "sink key 45 up"
    check "armed again" arm probe "mouse-key keys"
    mark sink
    xdotool key c
    check "the capture has the keys again" none sink "sink key"
    kill -9 "${pid_of[probe]}"
    wait "${pid_of[probe]}" 2>/dev/null || true
    unset 'pid_of[probe]'
    xdotool key c
    check "after kill -9 of the capturing program the other program gets them" \
        saw sink "sink key 46 down"

    echo "4. recording"
    start recorder
    window=${window_of[recorder]}
    check "the recording window is the active one" activate "$window"
    check "armed for one key" arm recorder "keyboard-key keys"
    xdotool keydown a
    sleep 1
    xdotool keyup a
    check "a held key repeats: a single-key capture gets the repeats, marked" \
        saw recorder "key 30 down repeat"
    check "armed for a recording of keys and clicks" arm recorder "keyboard-macro keys buttons"
    xdotool type ab
    check "typing ab" saw recorder "key 48 up"
    check "  is press A, release A, press B, release B" exactly recorder "^key" \
        "key 30 down" "key 30 up" "key 48 down" "key 48 up"
    mark recorder
    xdotool keydown a
    sleep 1
    xdotool keyup a
    check "a held key" saw recorder "key 30 up"
    check "  is one press and one release" exactly recorder "^key" "key 30 down" "key 30 up"

    # The keyboard page's record area (data/capture.xml).
    mark recorder
    xdotool mousemove --window "$window" 200 180
    sleep 0.2
    xdotool click 2
    check "a middle click in the record area is recorded" saw recorder "button middle up"
    xdotool click 4 click 5
    sleep 0.4
    check "  the wheel is not" exactly recorder "^button" "button middle down" "button middle up"
    mark recorder
    # The desktop outside every window: XInput2 sees the press, which still
    # goes where it went (the root window).  The back button, which the
    # window manager leaves alone: its left button takes the focus there.
    xdotool mousemove 1000 740
    sleep 0.2
    xdotool click 8
    check "a click outside the window is recorded" saw recorder "button back up"
    check "  (press and release)" exactly recorder "^button" "button back down" "button back up"
    mark recorder
    xdotool mousemove --window "$window" 200 30
    sleep 0.2
    xdotool click 1
    check "the click on the stop button stops the recording" saw recorder stopped
    check "  and is not recorded" exactly recorder "^(button|ended)"

    echo "5. the focus moves away during a recording"
    check "armed" arm recorder "mouse-macro keys buttons"
    mark recorder
    activate "$sink" || true
    check "the recording ends (focus lost)" saw recorder "ended focus lost"
    mark sink
    xdotool key z
    check "the keys go to the program in front again" saw sink "sink key 44 down"
    send recorder quit
    send sink quit
}

wayland_part() {
    echo "Wayland: weston with Qt's Wayland plugin"
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
    local socket=quellix-capture-$$
    # weston's X11 backend in the X server (the X11 part's, or one of its
    # own), so that xdotool's keys reach the program through the compositor.
    if [[ -z ${DISPLAY:-} ]]; then
        start_own_xvfb
        start_openbox
        export DISPLAY=":$display"
    fi
    weston --backend=x11-backend.so --use-pixman --width=800 --height=600 --idle-time=0 \
        --socket="$socket" >"$work/weston.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 50); do
        [[ -S $XDG_RUNTIME_DIR/$socket ]] && break
        sleep 0.1
    done
    start wl -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
    check "the probe runs on Wayland" grep -q "^ready .* wayland$" "$work/wl.log"
    mark wl
    send wl hint
    check "the pages' hint applies" saw wl "hint yes"
    check "armed for one key" arm wl "keyboard-key keys"
    # The compositor's window takes the keys of the X server; weston gives
    # them to the probe's surface, which it focused when it was mapped.
    local compositor
    compositor=$(xdotool search --class weston 2>/dev/null | head -n 1)
    check "weston's window is the active one" activate "$compositor"
    xdotool mousemove --window "$compositor" 400 300
    sleep 0.3
    mark wl
    xdotool key KP_Enter
    check "keypad Enter from the compositor is evdev 96" saw wl "key 96 up"
    xdotool key Return
    check "Enter is evdev 28" saw wl "key 28 up"
    check "armed for a recording" arm wl "keyboard-macro keys"
    xdotool type ab
    check "typing ab" saw wl "key 48 up"
    check "  is press A, release A, press B, release B" exactly wl "^key" \
        "key 30 down" "key 30 up" "key 48 down" "key 48 up"
    send wl quit
    kill "$weston_pid" 2>/dev/null || true
    wait "$weston_pid" 2>/dev/null || true

    weston --backend=headless-backend.so --use-pixman --width=800 --height=600 --idle-time=0 \
        --socket="$socket-headless" >"$work/weston-headless.log" 2>&1 &
    weston_pid=$!
    for _ in $(seq 50); do
        [[ -S $XDG_RUNTIME_DIR/$socket-headless ]] && break
        sleep 0.1
    done
    start headless -u DISPLAY WAYLAND_DISPLAY="$socket-headless" QT_QPA_PLATFORM=wayland
    check "armed on the headless compositor (no seat)" arm headless "mouse-key keys"
    # Keys as the Wayland plugin hands them to the window: evdev code + 8.
    send headless "synth-key 104"
    send headless "synth-key 36"
    check "keys handed to the window are captured by evdev code" saw headless "key 28 up"
    check "  (96, then 28)" exactly headless "^key" "key 96 down" "key 96 up" "key 28 down" \
        "key 28 up"
    send headless quit
}

start_time=$SECONDS
for part in "${parts[@]}"; do
    "${part}_part"
done
if ((failures)); then
    echo "capture: $failures check(s) failed; logs in $work"
    QUELLIX_CAPTURE_KEEP=1
    exit 1
fi
echo "capture: all checks passed ($((SECONDS - start_time)) s)"
