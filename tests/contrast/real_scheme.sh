#!/usr/bin/env bash
# Runs the real program under Xvfb in a desktop colour scheme, types the
# road example, presses OK, and measures the screenshot:
#   real_scheme.sh QUILORA CHECKER SCHEME [OUT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/xvfb.sh"
source "$here/../../scripts/lib/colour_schemes.sh"
source "$here/../../scripts/lib/facts.sh"
load_facts
quilora=$1 checker=$2 scheme=$3
work=$(mktemp -d)
out=${4:-$work/window.png}

start_xvfb
app=
trap 'kill $app $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT
use_colour_scheme "$scheme" "$work/config"
QT_QPA_PLATFORM=xcb "$quilora" 2>"$work/stderr" &
app=$!
id=$(wait_for_window "$QUILORA_TITLE")
xdotool windowfocus --sync "$id"
# Focus starts in Total Power; Tab walks the inputs, the two results, then OK.
for figure in 100 5 5 12 3 50; do
  xdotool type --delay 5 "$figure"
  xdotool key Tab
done
results=$((${#QUILORA_CAPTIONS[@]} - QUILORA_INPUTS))
for _ in $(seq "$results"); do xdotool key Tab; done
xdotool key space
capture_when_painted "$id" "$out"
if grep -q . "$work/stderr"; then
  echo "quilora said:" >&2
  cat "$work/stderr" >&2
fi
echo "scheme $scheme"
"$checker" "$out"
