#!/usr/bin/env bash
# On a Wayland compositor that draws title bars itself (Sway, headless), the
# real program leaves its title bar to the compositor and loads no GL driver:
# the compositor shows the window's title over its fixed client size, and no
# Mesa driver is mapped into the program.
#   wayland_title_bar.sh QUILORA
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/facts.sh"
load_facts
quilora=$1

source "$(dirname "$0")/../scripts/lib/wayland.sh"
make_wayland_runtime
trap stop_compositors EXIT
runtime=$WAYLAND_RUNTIME
start_sway

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$SWAY_SOCKET QT_QPA_PLATFORM=wayland \
  "$quilora" >"$runtime/quilora.log" 2>&1 &
app=$!
WAYLAND_PIDS+=("$app")
for _ in $(seq 100); do
  swaymsg -t get_tree 2>/dev/null | grep -qF "\"$QUILORA_TITLE\"" && break
  sleep 0.1
done
sleep 1  # let it draw
kill -0 "$app" || { cat "$runtime/quilora.log" >&2; echo "quilora ended" >&2; exit 1; }

status=0
window=$(swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    if node.get("name") == sys.argv[1]:
        yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
found = list(walk(json.load(sys.stdin)))
if found:
    w = found[0]
    print(w["border"], w["deco_rect"]["height"], w["window_rect"]["width"], w["window_rect"]["height"])
' "$QUILORA_TITLE")
echo "sway shows the window as: border, title bar height, client width and height = $window"
read -r border title width height <<<"$window"
if [ "$border" != normal ] || [ "${title:-0}" -le 0 ]; then
  echo "the compositor draws no title bar for the window" >&2
  status=1
fi
if [ "$width x $height" != "$QUILORA_CLIENT_WIDTH x $QUILORA_CLIENT_HEIGHT" ]; then
  echo "expected a client of $QUILORA_CLIENT_WIDTH x $QUILORA_CLIENT_HEIGHT" >&2
  status=1
fi
gl=$(awk '$6 ~ /\/dri\/|libgallium|swrast|libLLVM/ {print $6}' "/proc/$app/maps" | sort -u)
if [ -n "$gl" ]; then
  echo "a GL driver is loaded:" $gl >&2
  status=1
fi
echo "resident memory: $(awk '/^VmRSS:/ {print $2, $3}' "/proc/$app/status"); GL driver loaded: ${gl:-none}"
exit $status
