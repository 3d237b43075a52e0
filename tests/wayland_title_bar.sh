#!/usr/bin/env bash
# The real program on a headless Wayland compositor, natively:
#  - Sway draws title bars itself: the program leaves its title bar to it;
#  - Weston and Mutter (GNOME) leave title bars to clients: Qt draws its own
#    around the fixed client area, at the compositor's scale (crisp at 2);
# and on every one the program maps no GL driver (no Mesa EGL, DRI, gallium
# or LLVM) and names its window after its desktop file.
#   wayland_title_bar.sh QUILORA sway|weston|mutter [SCALE]
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/facts.sh"
load_facts
quilora=$1
compositor=$2
scale=${3:-1}

source "$(dirname "$0")/../scripts/lib/wayland.sh"
make_wayland_runtime
trap stop_compositors EXIT
runtime=$WAYLAND_RUNTIME
case $compositor in
  sway) start_sway && socket=$SWAY_SOCKET ;;
  weston) start_weston quilora --scale="$scale" && socket=quilora ;;
  mutter) start_mutter quilora "$scale" && socket=quilora ;;
esac

log=$runtime/quilora.log
env -u DISPLAY -u QT_QPA_PLATFORM -u QT_SCALE_FACTOR XDG_RUNTIME_DIR="$runtime" \
  WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=1 "$quilora" 2>"$log" &
app=$!
WAYLAND_PIDS+=("$app")
# Drawn once a buffer follows the window's geometry (on Sway, whose title bar
# is the compositor's, once the geometry is set).
drawn='set_window_geometry'
[ "$compositor" = sway ] || drawn='create_buffer'
for _ in $(seq 100); do
  grep -q 'set_window_geometry' "$log" && grep -q "$drawn" "$log" && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" || { grep -v '^\[' "$log" >&2; echo "quilora ended" >&2; exit 1; }

status=0
fail() {
  echo "FAIL $*" >&2
  status=1
}
# The last of each request the program made.
last() { grep -o "$1([^)]*)" "$log" | tail -n 1 | sed 's/.*(\(.*\))/\1/; s/, / /g'; }

app_id=$(last 'set_app_id')
echo "application id: $app_id"
[ "$app_id" = "\"$QUILORA_APP_ID\"" ] || fail "the window's application id is $app_id, not \"$QUILORA_APP_ID\""

read -r _ _ width height <<<"$(last 'set_window_geometry')"
echo "window geometry (the part the compositor frames): ${width}x$height"
if [ "$compositor" = sway ]; then
  # The tree holds the window once Sway has mapped it, which can come some
  # time after its first geometry on a busy machine.
  window=''
  for _ in $(seq 300); do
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
    print(w["border"], w["deco_rect"]["height"])
' "$QUILORA_TITLE")
    read -r border title <<<"$window"
    [ "$border" = normal ] && [ "${title:-0}" -gt 0 ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  echo "sway: border $border, title bar height ${title:-none}"
  if [ "$border" != normal ] || [ "${title:-0}" -le 0 ]; then
    fail "the compositor draws no title bar for the window"
  fi
  [ "$width x $height" = "$QUILORA_CLIENT_WIDTH x $QUILORA_CLIENT_HEIGHT" ] ||
    fail "expected a window of $QUILORA_CLIENT_WIDTH x $QUILORA_CLIENT_HEIGHT"
else
  # Qt's title bar and border lie inside the window's geometry, around the
  # client area.
  if [ "${width:-0}" -le "$QUILORA_CLIENT_WIDTH" ] || [ "${height:-0}" -le "$((QUILORA_CLIENT_HEIGHT + 20))" ]; then
    fail "no title bar around the ${QUILORA_CLIENT_WIDTH}x$QUILORA_CLIENT_HEIGHT client area"
  fi
  buffer_scale=$(last 'set_buffer_scale')
  read -r _ _ _ _ buffer_width _ <<<"$(last 'create_buffer')"
  echo "buffer scale ${buffer_scale:-1}, buffer width $buffer_width pixels"
  [ "${buffer_scale:-1}" = "$scale" ] || fail "the buffer's scale is ${buffer_scale:-1}, not $scale"
  [ "$((buffer_width % scale))" -eq 0 ] && [ "$((buffer_width / scale))" -ge "$width" ] ||
    fail "a buffer $buffer_width pixels wide is not drawn at scale $scale for a window $width wide"
fi

gl=$(awk '$6 ~ /\/dri\/|libgallium|swrast|libLLVM|_mesa|libglapi|libgbm/ {print $6}' "/proc/$app/maps" | sort -u)
[ -z "$gl" ] || fail "a GL driver is loaded:" $gl
echo "resident memory: $(awk '/^VmRSS:/ {print $2, $3}' "/proc/$app/status"); GL driver loaded: ${gl:-none}"
exit $status
