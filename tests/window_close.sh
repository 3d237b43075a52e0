#!/usr/bin/env bash
# Closing the window natively ends the program within 2 s, every time (Qt
# 6.4's Wayland client can wait for ever as it tears down):
#  - weston: Weston on a headless output, and Qt's own title bar clicked
#    where its close box is, by a pointer inside Weston (tests/weston_pointer.c,
#    the module QUILORA_WESTON_POINTER_MODULE names);
#  - mutter: Mutter nested in a private Xvfb closes the window (Alt+F4 on
#    that Xvfb's keyboard);
#  - x11: Openbox on a private Xvfb closes the window (WM_DELETE_WINDOW).
#   window_close.sh QUILORA weston|mutter|x11 [ROUNDS] [LIMIT_MS]
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=tests/lib/display_session.sh
source "$here/lib/display_session.sh"
desktop=$2
rounds=${3:-100}
within_ms=${4:-2000}

# Weston needs no X server: its pointer is its own.
if [ "$desktop" != weston ]; then
  start_xvfb 1200x1100 || exit 1
  WAYLAND_PIDS+=("$XVFB_PID")
  x11=$DISPLAY
fi
# The compositor's output, and a point inside the window wherever the
# compositor places it (a window of about 600 x 700).
width=900 height=1000 inside_x=450 inside_y=500

case $desktop in
  weston)
    [ -f "${QUILORA_WESTON_POINTER_MODULE:-}" ] ||
      { echo "QUILORA_WESTON_POINTER_MODULE names no Weston module" >&2 && exit 2; }
    pointer=$runtime/pointer
    mkfifo "$pointer.in" "$pointer.out"
    # Opened both ways, so that neither end waits for the other to open.
    exec {to_pointer}<>"$pointer.in" {from_pointer}<>"$pointer.out"
    QUILORA_WESTON_POINTER=$pointer start_weston desktop --modules="$QUILORA_WESTON_POINTER_MODULE" ||
      exit 1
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
if [ "$desktop" = mutter ]; then
  for _ in $(seq 100); do
    [ -S "$runtime/desktop" ] && break
    sleep 0.1
  done
  [ -S "$runtime/desktop" ] || { echo "$desktop did not start" >&2 && cat "$runtime"/*.log >&2 && exit 1; }
fi

# The pointer starts over the output, so that the first window gets its
# events as the later ones do.
[ "$desktop" = mutter ] && xdotool mousemove "$inside_x" "$inside_y"

log=$runtime/quilora.log
# Starts the program; its process is APP once its window is up. The log is
# emptied here, before the program starts: emptied by the program's own
# redirection, it could still hold the last round's window (its buffer, its
# keyboard focus, its close) when the checks below first read it.
start() {
  : >"$log"
  if [ "$desktop" = x11 ]; then
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$x11" "$quilora" 2>>"$log" &
    APP=$!
    WINDOW=$(wait_for_window "$QUILORA_TITLE")
  else
    env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=desktop \
      WAYLAND_DEBUG=1 "$quilora" 2>>"$log" &
    APP=$!
    # Weston's pointer waits for the window itself.
    [ "$desktop" = weston ] && return 0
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
  # Qt's title bar: 30 pixels high, its close box 18 wide, 3 from the
  # right edge. Weston's pointer clicks it once the window shows.
  echo "click $APP -20 15" >&"$to_pointer"
  # One long wait for the answer: a read that times out can lose the
  # first bytes of an answer coming in just then.
  local reply=
  while read -r -t 30 reply <&"$from_pointer"; do
    # An answer about an earlier round's window, come late, is passed by.
    [[ $reply == *" $APP "* ]] && break
    reply=
  done
  [[ $reply == "clicked $APP "* ]] && return 0
  local said=${reply:-"no answer from Weston's pointer"}
  echo "round $round: the close box was not clicked ($said)" >&2
  return 1
}

# How many closes Mutter has sent the window, as its log shows.
closes_seen() { grep -c 'xdg_toplevel@[0-9]*\.close()' "$log"; }

failures=0 slowest=0
for round in $(seq "$rounds"); do
  if ! start; then
    echo "FAIL round $round: the window did not come up" >&2
    grep -v '^\[' "$log" | head -n 20 >&2
    failures=$((failures + 1))
    kill -9 "$APP" 2>/dev/null
    continue
  fi
  # Timed from the moment the window has the close: once the click on the
  # close box is made, once wmctrl has sent it, or once the compositor's
  # close event is in the window's log (a close that never reached the
  # window is tried again).
  case $desktop in
    weston)
      if ! close; then
        failures=$((failures + 1))
        kill -9 "$APP" 2>/dev/null
        wait "$APP" 2>/dev/null
        continue
      fi
      ;;
    x11) close ;;
    mutter)
      # A Mutter starved on a busy machine may be late with its close: it
      # is tried again, 2 s each time, until the window's log shows it.
      reached=no
      for try in 1 2 3 4 5; do
        before=$(closes_seen)
        close
        for _ in $(seq 100); do
          [ "$(closes_seen)" != "$before" ] && reached=yes && break
          kill -0 "$APP" 2>/dev/null || { reached=ended && break; }
          sleep 0.02
        done
        [ "$reached" = no ] || break
        echo "round $round: the close did not reach the window (try $try)"
      done
      if [ "$reached" = no ]; then
        echo "FAIL round $round: Mutter's close did not reach the window in 5 tries" >&2
        failures=$((failures + 1))
        kill -9 "$APP" 2>/dev/null
        wait "$APP" 2>/dev/null
        continue
      fi
      ;;
  esac
  begin=$(date +%s%N)
  while kill -0 "$APP" 2>/dev/null && [ $((($(date +%s%N) - begin) / 1000000)) -lt $within_ms ]; do
    sleep 0.01
  done
  ms=$((($(date +%s%N) - begin) / 1000000))
  if kill -0 "$APP" 2>/dev/null; then
    echo "FAIL round $round: still running $ms ms after the window was closed; its last pointer events:" >&2
    grep -o 'wl_pointer@[0-9]*\.[a-z]*([^)]*)' "$log" | tail -n 4 >&2
    # What it said itself (Wayland's trace lines start with a bracket), its
    # last Wayland messages, and where each of its threads is.
    echo "its own messages:" >&2
    grep -v '^\[' "$log" | tail -n 10 >&2
    echo "its last Wayland messages:" >&2
    grep '^\[' "$log" | tail -n 8 >&2
    [ "$desktop" != mutter ] ||
      echo "Mutter's close: $reached (closes in the log: $before before it, $(closes_seen) now)" >&2
    echo "its windows, their closes and its keyboard focus:" >&2
    grep -E 'get_(toplevel|popup)|xdg_(toplevel|popup)@[0-9]+\.(close|popup_done|destroy)|wl_keyboard@[0-9]+\.(enter|leave)' "$log" |
      tail -n 20 >&2
    kept=$PWD/window_close_${desktop}_round_$round.log
    cp "$log" "$kept" && echo "its whole log: $kept" >&2
    if command -v gdb >/dev/null; then
      timeout 60 gdb -batch -nx -p "$APP" -ex 'thread apply all bt 30' 2>&1 | grep -E '^(Thread|#)' >&2
    fi
    if [ "$desktop" = weston ]; then
      # A window still shown was not closed by the click; one gone was.
      echo "window $APP" >&"$to_pointer"
      read -r -t 5 reply <&"$from_pointer" && echo "Weston: $reply" >&2
    fi
    failures=$((failures + 1))
    kill -9 "$APP" 2>/dev/null
  fi
  wait "$APP" 2>/dev/null
  [ "$ms" -gt "$slowest" ] && slowest=$ms
done
echo "$desktop: $rounds closes, $failures failed (not closed, or not ended within $within_ms ms); the slowest took $slowest ms"
[ "$failures" -eq 0 ]
