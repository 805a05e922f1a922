#!/usr/bin/env bash
# Screenshots of the two key pages with reassigned keys: profiles that give
# the mouse's forward button "DPI cycle", its back button "LCtrl + A" and
# its second DPI button a macro, and the keyboard's A key "Volume up", are
# saved to the simulated devices with quellixctl; then the program, under a
# virtual X server, reads and shows them.
#
#   scripts/key_pages_shots.sh [OUT]      (default docs/screenshots)
#
# Writes keys-mouse.png and keys-keyboard.png.  Needs a build and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x_session.sh
. scripts/lib/x_session.sh
bin=${QUELLIX_BUILD_DIR:-build}/bin
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

session_work

start_xvfb 1280x800x24
pids+=("$xvfb_pid")
export DISPLAY=":$display"

mkdir -m 0700 "$work/sim"
# The full-colour keyboard (variant 0): its factory key file is kbkeydefault.pro.
"$bin/quellix-sim" serve --keyboard-pid 0x7513 --dir "$work/sim" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    compgen -G "$work/sim/*.sock" >/dev/null && break
    sleep 0.1
done
# The slot the simulated keyboard keeps its A key in.
slot_a=$("$bin/quellixctl" --sim "$work/sim" keys keyboard 0 --names |
    awk '$NF == "keyboard_key_A" && !found { sub(":", "", $2); print $2; found = 1 }')

documents=$work/documents
data="$documents/Quellix T417 Gaming Mouse pad"
mkdir -p "$data/ms" "$data/kb"
python3 - "$data" "$bin" "$slot_a" <<'PY'
import sys
data, bin_dir, slot_a = sys.argv[1], sys.argv[2], int(sys.argv[3])

def profile(source, target, slots):
    raw = bytearray(open(source, "rb").read())
    for slot, function in slots.items():
        raw[16 + 3 * slot:16 + 3 * slot + 3] = bytes(function)
    open(target, "wb").write(raw)

def ini(path, text):
    open(path, "w", newline="\r\n").write(text)

profile(bin_dir + "/msdevicedefault.config", data + "/ms/profile1.config",
        {3: (0x13, 3, 0), 4: (0x20, 0x01, 0x04), 6: (0x70, 0, 0)})
ini(data + "/ms/msProfile.ini", "[PROFILEDEVICECOUNT]\ncount=1\n[PROFILEDEVICENAME]\n"
    "0=profile1\n[PROFILEDEVICESELECT]\nselect=0\n")
ini(data + "/ms/msMacro.ini", "[MACROCOUNT]\ncount=1\n[MACRONAME]\n0=burst\n")
ini(data + "/ms/burst.mac", "[MACROACTIONCOUNT]\ncount=2\n[MACROACTION]\n"
    "0=5,0,138,4,1,keyboard_key_A\n1=0,0,10,4,0,keyboard_key_A\n")
profile(bin_dir + "/kbkeydefault.pro", data + "/kb/profile1.pro", {slot_a: (0x30, 0xE9, 0x00)})
ini(data + "/kb/kbProfile.ini", "[PROFILECOUNT]\ncount=1\n[PROFILENAME]\n0=profile1\n"
    "[PROFILESELECT]\nselect=0\n")
PY

# The devices get the profiles' key pages (and the mouse its macro), as a
# save to device gives them; the program then reads them from the devices.
for kind in mouse keyboard; do
    QUELLIX_DOCUMENTS_DIR="$documents" "$bin/quellixctl" --sim "$work/sim" upload "$kind" >/dev/null
done

shoot() { # FILE PAGE
    QUELLIX_DOCUMENTS_DIR="$documents" QUELLIX_INSTANCE_NAME="quellix-key-shots-$$" \
        QUELLIX_MACHINE_STORE="$work/machine.ini" \
        timeout 60 "$bin/quellix" --sim-dir="$work/sim" --page="$2" --screenshot="$1" \
        2> >(grep -v "no system tray" >&2)
    echo "screenshot: $1"
}
shoot "$out/keys-mouse.png" mouse-keys
shoot "$out/keys-keyboard.png" keyboard-keys
