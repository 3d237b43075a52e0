#!/usr/bin/env bash
# Closing the window natively ends the program within 2 s, every time (Qt
# 6.4's Wayland client can wait for ever as it tears down):
#  - weston: Weston nested in a private Xvfb, and Qt's own title bar clicked
#    where its close box is, through that Xvfb's pointer;
#  - mutter: Mutter nested in a private Xvfb closes the window (Alt+F4 on
#    that Xvfb's keyboard);
#  - x11: Openbox on a private Xvfb closes the window (WM_DELETE_WINDOW).
#   window_close.sh QUILORA weston|mutter|x11 [ROUNDS]
set -uo pipefail
here=$(dirname "$0")
source "$here/../scripts/lib/xvfb.sh"
source "$here/../scripts/lib/wayland.sh"
source "$here/../scripts/lib/facts.sh"
load_facts || exit 1
quilora=$1
desktop=$2
rounds=${3:-100}
within_ms=2000

make_wayland_runtime
runtime=$WAYLAND_RUNTIME
trap stop_compositors EXIT
start_xvfb 1200x1100 || exit 1
WAYLAND_PIDS+=("$XVFB_PID")
x11=$DISPLAY
# The compositor's output, and a point inside the window wherever the
# compositor places it (a window of about 600 x 700).
width=900 height=1000 inside_x=450 inside_y=500

case $desktop in
  weston)
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=desktop --width=$width \
      --height=$height --use-pixman --idle-time=0 --no-config --log="$runtime/weston.log" &
    WAYLAND_PIDS+=($!)
    ;;
  mutter)
    bus=unix:path=$runtime/bus
    WAYLAND_PIDS+=("$(dbus-daemon --session --fork --print-pid --address="$bus")")
    XDG_RUNTIME_DIR=$runtime HOME=$runtime DBUS_SESSION_BUS_ADDRESS=$bus \
      MUTTER_DEBUG_DUMMY_MODE_SPECS=${width}x$height \
      mutter --nested --wayland --no-x11 --wayland-display=desktop >"$runtime/mutter.log" 2>&1 &
    WAYLAND_PIDS+=($!)
    ;;
  x11)
    start_window_manager "$runtime/openbox.log" || exit 1
    WAYLAND_PIDS+=("$WM_PID")
    ;;
esac
if [ "$desktop" != x11 ]; then
  for _ in $(seq 100); do
    [ -S "$runtime/desktop" ] && break
    sleep 0.1
  done
  [ -S "$runtime/desktop" ] || { echo "$desktop did not start" >&2 && cat "$runtime"/*.log >&2 && exit 1; }
fi

# The pointer starts over the output, so that the first window gets its
# events as the later ones do.
[ "$desktop" = x11 ] || xdotool mousemove "$inside_x" "$inside_y"

log=$runtime/quilora.log
# Starts the program; its process is APP once its window is up.
start() {
  if [ "$desktop" = x11 ]; then
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$x11" "$quilora" 2>"$log" &
    APP=$!
    WINDOW=$(wait_for_window "$QUILORA_TITLE")
  else
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=desktop \
      WAYLAND_DEBUG=1 "$quilora" 2>"$log" &
    APP=$!
    for _ in $(seq 200); do
      grep -q 'create_buffer' "$log" && return 0
      kill -0 "$APP" 2>/dev/null || return 1
      sleep 0.05
    done
    return 1
  fi
}

# Closes the window the way its desktop does.
close() {
  if [ "$desktop" = x11 ]; then
    wmctrl -i -c "$WINDOW" || echo "wmctrl could not close $WINDOW" >&2
    return 0
  fi
  if [ "$desktop" = mutter ]; then
    # Mutter's own close (Alt+F4), once the window has the keyboard.
    for _ in $(seq 100); do
      grep -q 'wl_keyboard@[0-9]*\.enter' "$log" && break
      sleep 0.02
    done
    xdotool key alt+F4
    return
  fi
  # The pointer is moved to where the close box should be, and moved again
  # until the surface confirms it is there: the surface-local place of the
  # last pointer event, against the place on the output, tells where the
  # surface lies.
  local w x=$inside_x y=$inside_y sx sy last=
  read -r _ _ w _ <<<"$(grep -o 'set_window_geometry([^)]*)' "$log" | tail -n 1 | tr -d '()a-z_,')"
  # Qt's title bar: 30 pixels high, its close box 18 wide, 11 from the
  # right edge.
  local box_x=$((w - 20)) box_y=15
  for _ in $(seq 20); do
    xdotool mousemove "$x" "$y"
    local event=
    for _ in $(seq 50); do
      event=$(grep -o 'wl_pointer@[0-9]*\.\(enter\|motion\)([^)]*)' "$log" | tail -n 1)
      [ -n "$event" ] && [ "$event" != "$last" ] && break
      event=
      sleep 0.02
    done
    if [ -z "$event" ]; then
      # Off the surface, or not moved: from the middle of the output again.
      x=$((inside_x + 1 + RANDOM % 9)) y=$((inside_y + 1 + RANDOM % 9))
      continue
    fi
    # Events may lag behind the pointer on a busy machine: the latest, once
    # no more come.
    sleep 0.1
    event=$(grep -o 'wl_pointer@[0-9]*\.\(enter\|motion\)([^)]*)' "$log" | tail -n 1)
    last=$event
    read -r sx sy <<<"$(sed 's/.*(//; s/)//' <<<"$event" | awk -F', ' '{print int($(NF-1)), int($NF)}')"
    if [ "$sx" = "$box_x" ] && [ "$sy" = "$box_y" ]; then
      xdotool click 1
      return
    fi
    x=$((x - sx + box_x)) y=$((y - sy + box_y))
    if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ "$x" -ge "$width" ] || [ "$y" -ge "$height" ]; then
      x=$((inside_x + 1 + RANDOM % 9)) y=$((inside_y + 1 + RANDOM % 9))
    fi
  done
  echo "the pointer did not reach the close box" >&2
}

# How many closes the Wayland window has been sent, as its log shows:
# Mutter's close events, or releases of the left button (over the close box).
closes_seen() {
  case $desktop in
    mutter) grep -c 'xdg_toplevel@[0-9]*\.close()' "$log" ;;
    weston) grep -c 'wl_pointer@[0-9]*\.button([^)]*, 272, 0)' "$log" ;;
  esac
}

failures=0 slowest=0
for round in $(seq "$rounds"); do
  if ! start; then
    echo "FAIL round $round: the window did not come up" >&2
    grep -v '^\[' "$log" | head -n 20 >&2
    failures=$((failures + 1))
    kill -9 "$APP" 2>/dev/null
    continue
  fi
  # Timed from the moment the window has the close (the compositor's close
  # event, or the click on the close box, in its log); a close that never
  # reached the window is tried again.
  for try in 1 2 3; do
    [ "$desktop" = x11 ] && close && break
    before=$(closes_seen)
    close
    for _ in $(seq 50); do
      [ "$(closes_seen)" != "$before" ] && break
      kill -0 "$APP" 2>/dev/null || break
      sleep 0.02
    done
    [ "$(closes_seen)" != "$before" ] || ! kill -0 "$APP" 2>/dev/null && break
    echo "round $round: the close did not reach the window (try $try)"
  done
  begin=$(date +%s%N)
  while kill -0 "$APP" 2>/dev/null && [ $((($(date +%s%N) - begin) / 1000000)) -lt $within_ms ]; do
    sleep 0.01
  done
  ms=$((($(date +%s%N) - begin) / 1000000))
  if kill -0 "$APP" 2>/dev/null; then
    echo "FAIL round $round: still running $ms ms after the window was closed; its last pointer events:" >&2
    grep -o 'wl_pointer@[0-9]*\.[a-z]*([^)]*)' "$log" | tail -n 4 >&2
    failures=$((failures + 1))
    kill -9 "$APP" 2>/dev/null
  fi
  wait "$APP" 2>/dev/null
  [ "$ms" -gt "$slowest" ] && slowest=$ms
done
echo "$desktop: $rounds closes, $failures not ended within $within_ms ms; the slowest took $slowest ms"
[ "$failures" -eq 0 ]
