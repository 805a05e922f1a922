# shellcheck shell=bash
# shellcheck disable=SC2034 # display, xvfb_pid and wm_pid are set for the caller
# Shared by the scripts that run the program under a virtual X server:
# starting the server and a window manager, and counting checks.  Source it;
# the caller's cleanup kills $xvfb_pid and $wm_pid.

# start_xvfb SCREEN (e.g. 1000x700x24): starts Xvfb on the first free
# display from :120 (from :$QUELLIX_XVFB_FIRST when set, so that people who
# share a machine can keep apart) and waits until it answers; sets display
# and xvfb_pid.
start_xvfb() {
    display=
    local n first=${QUELLIX_XVFB_FIRST:-120}
    for n in $(seq "$first" $((first + 79))); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        display=$n
        break
    done
    if [[ -z $display ]]; then
        echo "no free X display" >&2
        return 1
    fi
    for _ in $(seq 50); do
        xdpyinfo -display ":$display" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "Xvfb :$display did not start" >&2
    return 1
}

# start_openbox: starts openbox on $display and waits until it manages the
# screen; sets wm_pid.
start_openbox() {
    DISPLAY=":$display" openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 50); do
        xprop -display ":$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
            return 0
        sleep 0.1
    done
    echo "openbox did not start on :$display" >&2
    return 1
}

failures=0
# check DESCRIPTION COMMAND...: runs the command and says ok or FAIL.
check() {
    local what=$1
    shift
    if "$@"; then
        echo "  ok    $what"
    else
        echo "  FAIL  $what"
        failures=$((failures + 1))
    fi
}

# session_work: a work folder ($work) and a list of started processes
# ($pids) that go when the script ends, however it ends.
session_work() {
    work=$(mktemp -d)
    pids=()
    trap session_cleanup EXIT
}
session_cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}

# Watching the program's log ($log): mark_log remembers where it ends now;
# saw PATTERN [TENTHS] waits up to TENTHS tenths of a second (default 50)
# for a line after the mark that matches the extended regular expression,
# saw_text TEXT [TENTHS] for one that contains the text.
mark_log() { mark=$(wc -l <"$log"); }
saw_lines() { # GREP-MODE PATTERN [TENTHS]
    for _ in $(seq "${3:-50}"); do
        tail -n +"$((${mark:-0} + 1))" "$log" | grep -q "$1" -- "$2" && return 0
        sleep 0.1
    done
    return 1
}
saw() { saw_lines -E "$@"; }
saw_text() { saw_lines -F "$@"; }
