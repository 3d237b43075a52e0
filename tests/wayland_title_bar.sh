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

runtime=$(mktemp -d)
chmod 700 "$runtime"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$runtime"
}
trap cleanup EXIT
printf 'xwayland disable\n' >"$runtime/sway.conf"
chmod 644 "$runtime/sway.conf"
# Sway will not run as root; as root it runs as nobody, and root's clients
# reach its socket all the same.
as_compositor=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$runtime"
  as_compositor=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_compositor[@]}" env -i PATH="$PATH" HOME="$runtime" XDG_RUNTIME_DIR="$runtime" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$runtime/sway.conf" >"$runtime/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  socket=$(find "$runtime" -maxdepth 1 -name 'wayland-*' -type s | head -n 1)
  [ -n "$socket" ] && break
  sleep 0.05
done
[ -n "$socket" ] || { cat "$runtime/sway.log" >&2; echo "sway did not start" >&2; exit 1; }

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$(basename "$socket") QT_QPA_PLATFORM=wayland \
  "$quilora" >"$runtime/quilora.log" 2>&1 &
app=$!
pids+=("$app")
ipc=
for _ in $(seq 100); do
  ipc=$(find "$runtime" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
  if [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_tree 2>/dev/null | grep -qF "\"$QUILORA_TITLE\""; then
    break
  fi
  sleep 0.1
done
sleep 1  # let it draw
kill -0 "$app" || { cat "$runtime/quilora.log" >&2; echo "quilora ended" >&2; exit 1; }

status=0
window=$(SWAYSOCK=$ipc swaymsg -t get_tree | /usr/bin/python3 -c '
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
