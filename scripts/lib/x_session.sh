# shellcheck shell=bash
# shellcheck disable=SC2034 # display, xvfb_pid and wm_pid are set for the caller
# Shared by the scripts that run the program under a virtual X server:
# starting the server and a window manager, and counting checks.  Source it;
# the caller's cleanup kills $xvfb_pid and $wm_pid.

# start_xvfb SCREEN (e.g. 1000x700x24): starts Xvfb on the first free
# display from :120 (from :$QUELLIX_XVFB_FIRST when set, so that people who
# share a machine can keep apart) and waits until it answers; sets display
# and xvfb_pid.  A server that exits before it answers lost the number to
# another one starting at the same time: the next number is tried, so that
# the checks never talk to a server that is not theirs.
start_xvfb() {
    display=
    local n first=${QUELLIX_XVFB_FIRST:-120}
    for n in $(seq "$first" $((first + 79))); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        Xvfb ":$n" -screen 0 "$1" -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do
            kill -0 "$xvfb_pid" 2>/dev/null || break
            if xdpyinfo -display ":$n" >/dev/null 2>&1; then
                display=$n
                return 0
            fi
            sleep 0.1
        done
        if kill -0 "$xvfb_pid" 2>/dev/null; then
            echo "Xvfb :$n did not start" >&2
            return 1
        fi
    done
    echo "no free X display" >&2
    return 1
}

# start_openbox: starts openbox on $display and waits until it manages the
# screen; sets wm_pid.  A busy machine can keep openbox from coming up in
# time, and an openbox that lost its start (the server was still settling)
# exits: each try waits up to 10 s and an openbox that has exited is started
# again, up to three times.  On failure its own words and the server's state
# are printed.
start_openbox() {
    local try wm_log=${TMPDIR:-/tmp}/quellix-openbox-$$-$display.log
    for try in 1 2 3; do
        DISPLAY=":$display" openbox --sm-disable >"$wm_log" 2>&1 &
        wm_pid=$!
        for _ in $(seq 100); do
            if wm_is_running; then
                rm -f "$wm_log"
                return 0
            fi
            kill -0 "$wm_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$wm_pid" 2>/dev/null && break
        echo "openbox exited on :$display (try $try)" >&2
    done
    echo "openbox did not start on :$display" >&2
    if kill -0 "${xvfb_pid:-0}" 2>/dev/null; then
        echo "  the X server (pid $xvfb_pid) is running" >&2
    else
        echo "  the X server has exited" >&2
    fi
    sed 's/^/  openbox: /' "$wm_log" >&2
    rm -f "$wm_log"
    return 1
}

# start_x_session SCREEN: start_xvfb, then start_openbox.  When openbox
# cannot open a display whose server is running, something else answers on
# that number (a server of another session that no longer has its socket
# file, for one): the server goes and the session starts again on the next
# free number, up to three times.
start_x_session() {
    local attempt first=${QUELLIX_XVFB_FIRST:-120}
    for attempt in 1 2 3; do
        QUELLIX_XVFB_FIRST=$first start_xvfb "$1" || return 1
        start_openbox && return 0
        kill "${wm_pid:-}" "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        echo "the X session on :$display is given up (attempt $attempt); the next display is tried" >&2
        first=$((display + 1))
    done
    return 1
}

# True when a window manager has announced itself on the root window.  The
# output is captured rather than piped into grep -q: under pipefail, a grep
# that stops reading first would fail the test by xprop's SIGPIPE.
wm_is_running() {
    local root
    root=$(xprop -display ":$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
    [[ $root == *"window id"* ]]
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
