#!/usr/bin/env bash
# Sets everything up, builds, and starts the program.
#
# With a display: starts the desktop program, on the attached devices when
# any is present and on simulated ones otherwise.  Without a display (a
# server, CI): says so, shows what quellixctl reads from simulated devices,
# runs the program under Xvfb for a few seconds and saves a screenshot.
#
# Who does what: the program is the desktop user's (its settings and
# profiles live in that user's documents folder, its window on that user's
# display); only the package installs need root.
#   - As a normal user: missing packages are installed with sudo (asked
#     for once), the build and the program run as the user.
#   - As root through sudo (SUDO_USER set): packages as root; the
#     program as SUDO_USER.
#   - As root without SUDO_USER (a root login, CI): the program as root,
#     after saying that it belongs to the desktop user.
#   Root builds as the owner of the tree (root-owned files in a user's
#   build would stop that user's next build).
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$PWD

desktop_user=
if [[ $(id -u) -eq 0 ]]; then
    if [[ -n ${SUDO_USER:-} && $SUDO_USER != root ]]; then
        desktop_user=$SUDO_USER
        echo "run: the program runs as the desktop user $desktop_user (packages are installed as root)"
    else
        echo "run: running as root; the program is meant for the desktop user (its settings go to" \
            "root's documents folder): run this script as that user, or with sudo from that" \
            "user's session"
    fi
    scripts/setup.sh
else
    mapfile -t missing < <(scripts/setup.sh --missing)
    if ((${#missing[@]})); then
        if ! command -v sudo >/dev/null; then
            echo "run: missing packages: ${missing[*]}; install them as root" \
                "(su -c 'bash $tree/scripts/setup.sh') and run this again" >&2
            exit 1
        fi
        echo "run: installing the missing packages with sudo: ${missing[*]}"
        sudo bash scripts/setup.sh
    fi
fi

# as USER COMMAND...: runs a command as USER with that user's session
# (home, display, runtime directory, session bus); as is when USER is empty
# or the user running the script.
as() {
    local user=$1
    shift
    if [[ -z $user || $user == "$(id -un)" ]]; then
        "$@"
        return
    fi
    local uid home
    uid=$(id -u "$user")
    home=$(getent passwd "$user" | cut -d: -f6)
    local session=(HOME="$home" USER="$user" LOGNAME="$user" PATH="$PATH")
    [[ -n ${DISPLAY:-} ]] && session+=(DISPLAY="$DISPLAY")
    [[ -n ${XAUTHORITY:-} ]] && session+=(XAUTHORITY="$XAUTHORITY")
    [[ -n ${WAYLAND_DISPLAY:-} ]] && session+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    if [[ -d /run/user/$uid ]]; then
        session+=(XDG_RUNTIME_DIR="/run/user/$uid")
        [[ -S /run/user/$uid/bus ]] &&
            session+=(DBUS_SESSION_BUS_ADDRESS="unix:path=/run/user/$uid/bus")
    fi
    [[ -n ${QUELLIX_BUILD_DIR:-} ]] && session+=(QUELLIX_BUILD_DIR="$QUELLIX_BUILD_DIR")
    runuser -u "$user" -- env "${session[@]}" "$@"
}

build_dir=${QUELLIX_BUILD_DIR:-build}
# The build belongs to whoever owns the tree (root builds a user's tree as
# that user), so that later runs as that user can build again.
builder=
if [[ $(id -u) -eq 0 ]]; then
    builder=$(stat -c %U "$tree")
fi
if [[ -e $build_dir && ! -w $build_dir && $(id -u) -ne 0 ]]; then
    echo "run: $build_dir belongs to $(stat -c %U "$build_dir") (an earlier run as root?);" \
        "remove it (sudo rm -rf $tree/$build_dir) or set QUELLIX_BUILD_DIR" >&2
    exit 1
fi
as "$builder" scripts/build.sh >/dev/null
bin=$(realpath "$build_dir/bin")

# The products the build's udev rule names (written from the device table):
# HID_ID=0003:0000VVVV:0000PPPP in a hidraw node's uevent.
real_devices_present() {
    local rule=${QUELLIX_BUILD_DIR:-build}/packaging/70-quellix.rules f ids
    ids=$(sed -n 's/.*idVendor}=="\([0-9a-f]*\)".*idProduct}=="\([0-9a-f]*\)".*/0000\1:0000\2/p' "$rule" |
        paste -sd'|')
    [[ -n $ids ]] || return 1
    for f in /sys/class/hidraw/*/device/uevent; do
        [[ -e $f ]] || continue
        grep -qiE "HID_ID=0003:($ids)\$" "$f" && return 0
    done
    return 1
}

simulate=()
real_devices_present || simulate=(--simulate)

if [[ -n ${DISPLAY:-}${WAYLAND_DISPLAY:-} && -x $bin/quellix ]]; then
    if [[ -n $desktop_user ]]; then
        as "$desktop_user" "$bin/quellix" "${simulate[@]}"
        exit
    fi
    exec "$bin/quellix" "${simulate[@]}"
fi

echo "run: no display here; showing the simulated devices from the command line."
sim_dir=$(mktemp -d)
ready=$(mktemp)
# The simulator prints its directory once every device is plugged.
"$bin/quellix-sim" serve --devices mouse,pad,keyboard --dir "$sim_dir" >"$ready" &
sim_pid=$!
trap 'kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null; rm -rf "$sim_dir" "$ready"' EXIT
for _ in $(seq 100); do
    [[ -s $ready ]] && break
    sleep 0.1
done
echo "\$ quellixctl list"
"$bin/quellixctl" --sim "$sim_dir" list
for kind in pad mouse keyboard; do
    echo "\$ quellixctl info $kind"
    "$bin/quellixctl" --sim "$sim_dir" info "$kind"
done

if [[ -x $bin/quellix && -x scripts/screenshot.sh ]]; then
    out=${QUELLIX_SCREENSHOT_DIR:-$PWD/out/screenshots}
    echo "run: starting the program under Xvfb with simulated devices; screenshots go to $out"
    as "$builder" scripts/screenshot.sh "$out"
fi
