# Headless Wayland compositors for the tests and benchmarks, each on a private
# runtime folder.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

# Compositors, as X servers, end with the shell that started them.
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# Makes a private runtime folder in WAYLAND_RUNTIME; the compositors started
# below are stopped and the folder removed by stop_compositors.
make_wayland_runtime() {
  WAYLAND_RUNTIME=$(mktemp -d)
  chmod 700 "$WAYLAND_RUNTIME"
  WAYLAND_PIDS=()
}

stop_compositors() {
  local pid
  for pid in "${WAYLAND_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WAYLAND_RUNTIME"
}

# Starts Weston (headless, software rendering) on socket $1 with the further
# options given; waits until it listens.
start_weston() {
  local socket=$1
  shift
  XDG_RUNTIME_DIR=$WAYLAND_RUNTIME "${ENDS_WITH_US[@]}" weston --backend=headless-backend.so --socket="$socket" \
    --width=1400 --height=1500 --use-pixman --idle-time=0 --no-config \
    --log="$WAYLAND_RUNTIME/$socket.log" "$@" &
  WAYLAND_PIDS+=($!)
  for _ in $(seq 100); do
    [ -S "$WAYLAND_RUNTIME/$socket" ] && return 0
    sleep 0.1
  done
  echo "Weston did not start:" >&2
  cat "$WAYLAND_RUNTIME/$socket.log" >&2
  return 1
}

# The X display of the XWayland of the Weston on socket $1 (started with
# --xwayland), once it listens.
weston_x11_display() {
  local display
  for _ in $(seq 100); do
    display=$(grep -o 'xserver listening on display :[0-9]*' "$WAYLAND_RUNTIME/$1.log" | grep -o ':[0-9]*$')
    [ -n "$display" ] && echo "$display" && return 0
    sleep 0.05
  done
  echo "Weston's XWayland did not start:" >&2
  cat "$WAYLAND_RUNTIME/$1.log" >&2
  return 1
}

# Starts Sway (headless, software rendering), a compositor that draws title
# bars itself; sets SWAY_SOCKET (its Wayland socket's name) and SWAYSOCK (its
# IPC socket). Sway will not run as root; as root it runs as nobody, and
# root's clients reach its sockets all the same. With $1 "xwayland" it runs
# XWayland too, and sets SWAY_X11_DISPLAY, the display Sway itself hands its
# clients; its XWayland lets in Sway's user, and root, whom Sway's user adds.
# SWAY_X11_CLIENT stays an empty command prefix, for scripts written when
# clients had to run as Sway's user.
start_sway() {
  local x11=disable
  [ "${1:-}" = xwayland ] && x11=enable
  local told=$WAYLAND_RUNTIME/sway-x11-display
  {
    printf 'xwayland %s\n' "$x11"
    # Sway's own DISPLAY, as every client it starts sees it, written whole
    # before the name appears.
    [ "$x11" = disable ] || printf 'exec printenv DISPLAY >%s.part && mv %s.part %s\n' "$told" "$told" "$told"
  } >"$WAYLAND_RUNTIME/sway.conf"
  chmod 644 "$WAYLAND_RUNTIME/sway.conf"
  local as=()
  if [ "$(id -u)" -eq 0 ]; then
    chown nobody "$WAYLAND_RUNTIME"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${as[@]}" "${ENDS_WITH_US[@]}" env -i PATH="$PATH" HOME="$WAYLAND_RUNTIME" XDG_RUNTIME_DIR="$WAYLAND_RUNTIME" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$WAYLAND_RUNTIME/sway.conf" >"$WAYLAND_RUNTIME/sway.log" 2>&1 &
  WAYLAND_PIDS+=($!)
  SWAY_X11_CLIENT=()
  local socket ipc
  for _ in $(seq 200); do
    kill -0 "${WAYLAND_PIDS[-1]}" 2>/dev/null || break
    socket=$(find "$WAYLAND_RUNTIME" -maxdepth 1 -name 'wayland-*' -type s | head -n 1)
    ipc=$(find "$WAYLAND_RUNTIME" -maxdepth 1 -name 'sway-ipc.*.sock' | head -n 1)
    if [ -n "$socket" ] && [ -n "$ipc" ]; then
      SWAY_SOCKET=$(basename "$socket") SWAYSOCK=$ipc
      export SWAYSOCK
      [ "$x11" = enable ] || return 0
      if [ -s "$told" ]; then
        SWAY_X11_DISPLAY=$(cat "$told")
        [ ${#as[@]} -eq 0 ] && return 0
        # XWayland starts on the first client: this one, run as Sway's user,
        # lets root in for the run.
        "${as[@]}" env -i PATH="$PATH" DISPLAY="$SWAY_X11_DISPLAY" \
          xhost +si:localuser:root >"$WAYLAND_RUNTIME/xhost.log" 2>&1 && return 0
        cat "$WAYLAND_RUNTIME/xhost.log" >&2
        break
      fi
    fi
    sleep 0.05
  done
  echo "Sway did not start:" >&2
  cat "$WAYLAND_RUNTIME/sway.log" >&2
  return 1
}

# Starts Mutter, GNOME's compositor (headless, one virtual monitor of
# 1280 x 1024 logical pixels), on socket $1 at the scale $2 (1 or 2), with a
# session bus of its own; waits until it listens. Mutter's X11 support is off
# unless $3 is "xwayland".
start_mutter() {
  local socket=$1 scale=${2:-1} x11=--no-x11
  [ "${3:-}" = xwayland ] && x11=
  local bus=unix:path=$WAYLAND_RUNTIME/bus
  local pid
  pid=$(dbus-daemon --session --fork --print-pid --address="$bus")
  WAYLAND_PIDS+=("$pid")
  # A monitor of twice the pixels offers scale 2; 1280 x 1024 offers only 1.
  XDG_RUNTIME_DIR=$WAYLAND_RUNTIME HOME=$WAYLAND_RUNTIME DBUS_SESSION_BUS_ADDRESS=$bus \
    "${ENDS_WITH_US[@]}" mutter --headless --wayland $x11 --virtual-monitor "$((1280 * scale))x$((1024 * scale))" \
    --wayland-display="$socket" >"$WAYLAND_RUNTIME/$socket.log" 2>&1 &
  WAYLAND_PIDS+=($!)
  local state=
  for _ in $(seq 100); do
    state=$(DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
      --object-path /org/gnome/Mutter/DisplayConfig \
      --method org.gnome.Mutter.DisplayConfig.GetCurrentState 2>/dev/null) && [ -S "$WAYLAND_RUNTIME/$socket" ] &&
      break
    state=
    sleep 0.1
  done
  if [ -z "$state" ]; then
    echo "Mutter did not start:" >&2
    cat "$WAYLAND_RUNTIME/$socket.log" >&2
    return 1
  fi
  [ "$scale" = 1 ] && return 0
  # The monitor's one mode, at the scale asked for, until Mutter ends.
  local serial connector mode
  serial=$(sed 's/^(uint32 \([0-9]*\),.*/\1/' <<<"$state")
  connector=$(grep -o "(('[^']*'" <<<"$state" | head -n 1 | tr -d "('")
  mode=$(grep -o "\[('[^']*'" <<<"$state" | head -n 1 | tr -d "[('")
  DBUS_SESSION_BUS_ADDRESS=$bus gdbus call --session --dest org.gnome.Mutter.DisplayConfig \
    --object-path /org/gnome/Mutter/DisplayConfig --method org.gnome.Mutter.DisplayConfig.ApplyMonitorsConfig \
    "$serial" 1 "[(0, 0, $scale.0, 0, true, [('$connector', '$mode', @a{sv} {})])]" "@a{sv} {}" >/dev/null
}

# The X display of the XWayland of the Mutter on socket $1 (started with
# "xwayland"), which Mutter starts when the first X client connects: sets
# MUTTER_X11_DISPLAY, and MUTTER_XAUTHORITY, the cookie it lets clients in by.
mutter_x11_display() {
  local auth
  for _ in $(seq 100); do
    MUTTER_X11_DISPLAY=$(grep -o 'Using public X11 display :[0-9]*' "$WAYLAND_RUNTIME/$1.log" | grep -o ':[0-9]*$')
    auth=$(find "$WAYLAND_RUNTIME" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    if [ -n "$MUTTER_X11_DISPLAY" ] && [ -n "$auth" ]; then
      MUTTER_XAUTHORITY=$auth
      return 0
    fi
    sleep 0.05
  done
  echo "Mutter offers no X display:" >&2
  cat "$WAYLAND_RUNTIME/$1.log" >&2
  return 1
}
