#!/usr/bin/env bash
# Screenshots of the macro and pointer-pattern pages as the accessibility
# cases leave them: a macro recorded from "ab" typed on the keyboard, and
# step 3 of pattern 2 with 300 typed as its distance (shown as 255).
#
#   scripts/macro_pages_shots.sh [OUT]      (default docs/screenshots)
#
# Writes macro-recorded.png and patterns-edited.png.  Needs a build and
# what tests/a11y/run.sh needs, with xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
QUELLIX_A11Y_SHOTS="$out" tests/a11y/run.sh mouse_macro_records_typed_keys \
    pattern_step_edit_reaches_the_file_and_the_mouse
echo "screenshots: $out/macro-recorded.png $out/patterns-edited.png"
