#!/usr/bin/env bash
# Under XWayland the window keeps its fixed size whatever the window manager
# does with it: it asks for a fixed size (WM_NORMAL_HINTS minimum = maximum)
# and for no resizing or maximising (_MOTIF_WM_HINTS), and then
#  - on Weston, maximised as a double click on Weston's title bar does (the
#    same request to the manager: XTEST input would bring down this XWayland,
#    which has no seat on the headless backend), it keeps its size (Weston
#    may place it anew when it gives the normal state back);
#  - on Sway, taken into the tiles ($mod+Shift+Space), it floats again at its
#    size.
# It also names its desktop file, for KDE and GNOME to find its icon, and
# maps nothing of Wayland's or GL's.
#   xwayland_fixed_size.sh QUILORA weston|sway
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/facts.sh"
load_facts
quilora=$1
compositor=$2

source "$(dirname "$0")/../scripts/lib/wayland.sh"
make_wayland_runtime
trap stop_compositors EXIT
case $compositor in
  weston)
    start_weston quilora --xwayland
    display=$(weston_x11_display quilora)
    ;;
  sway)
    start_sway xwayland
    display=$SWAY_X11_DISPLAY
    ;;
esac
export DISPLAY=$display
x() { env XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" HOME="$WAYLAND_RUNTIME" "$@"; }
x env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$quilora" >"$WAYLAND_RUNTIME/quilora.log" 2>&1 &
app=$!
WAYLAND_PIDS+=("$app")

window=
for _ in $(seq 100); do
  window=$(x xdotool search --name "^$QUILORA_TITLE\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { cat "$WAYLAND_RUNTIME/quilora.log" >&2; echo "FAIL no window on $display" >&2; exit 1; }
# Managed once the window manager has mapped it.
for _ in $(seq 50); do
  x xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable' && break
  sleep 0.1
done

status=0
fail() {
  echo "FAIL $*" >&2
  status=1
}
geometry() { x xdotool getwindowgeometry "$window" | awk '/Position|Geometry/ {print $2}' | paste -sd ' '; }
fixed=${QUILORA_CLIENT_WIDTH}x$QUILORA_CLIENT_HEIGHT

hints=$(x xprop -id "$window" WM_NORMAL_HINTS _MOTIF_WM_HINTS _KDE_NET_WM_DESKTOP_FILE _GTK_APPLICATION_ID)
echo "$hints"
for wanted in "program specified minimum size: $QUILORA_CLIENT_WIDTH by $QUILORA_CLIENT_HEIGHT" \
  "program specified maximum size: $QUILORA_CLIENT_WIDTH by $QUILORA_CLIENT_HEIGHT" \
  "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0" \
  "_KDE_NET_WM_DESKTOP_FILE(UTF8_STRING) = \"$QUILORA_APP_ID\"" \
  "_GTK_APPLICATION_ID(UTF8_STRING) = \"$QUILORA_APP_ID\""; do
  grep -qF "$wanted" <<<"$hints" || fail "the window does not carry: $wanted"
done

# On X11 the program maps neither Qt's Wayland client library (its module
# for Wayland stays unloaded) nor a GL driver.
mapped=$(awk '$6 ~ /libQt6WaylandClient|quilora-wayland|\/dri\/|libgallium|libLLVM|_mesa/ {print $6}' \
  "/proc/$app/maps" | sort -u)
echo "mapped for Wayland or GL: ${mapped:-nothing}"
[ -z "$mapped" ] || fail "on X11 the program maps" $mapped

read -r place size <<<"$(geometry)"
echo "at start: $place, $size"
[ "$size" = "$fixed" ] || fail "the window starts at $size, not $fixed"
case $compositor in
  weston)
    x wmctrl -i -r "$window" -b add,maximized_vert,maximized_horz
    ;;
  sway)
    swaymsg "[title=\"^$QUILORA_TITLE\$\"] floating disable" >/dev/null
    ;;
esac
# The window manager acts on the request within a moment. Weston may show the
# window maximised for a moment before the window asks for its normal state
# back, so a grown size counts only when it lasts: for two seconds the window
# is looked at; once it has grown it has five seconds to come back.
grew=
for _ in $(seq 20); do
  sleep 0.1
  read -r place_after size_after <<<"$(geometry)"
  if [ "$size_after" != "$fixed" ]; then
    grew=$size_after
    break
  fi
done
if [ -n "$grew" ]; then
  echo "for a moment: $place_after, $grew"
  for _ in $(seq 50); do
    sleep 0.1
    read -r place_after size_after <<<"$(geometry)"
    [ "$size_after" = "$fixed" ] && break
  done
fi
echo "after: $place_after, $size_after"
[ "$size_after" = "$fixed" ] || fail "the window grew to $size_after"
if [ "$compositor" = sway ]; then
  swaymsg -t get_tree | grep -q '"type": "floating_con"' || fail "the window stays in the tiles"
fi
exit $status
