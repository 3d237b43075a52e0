#!/usr/bin/env bash
# Displays that do not answer, answer wrongly, or are named wrongly: each row
# ends with one line of plain text on standard error and status 1, within the
# time the program gives each display it tries, and never with Qt's abort; a
# display that answers after one that did not still gets the window.
#   display_table.sh QUILORA
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=tests/lib/display_session.sh
source "$here/lib/display_session.sh"
# Seconds the program gives each display to answer (README: "a few
# seconds"), and what a busy machine may add.
limit=3
slack=2
ulimit -c 0

# fake KIND MODE: starts tests/fake_display.py and sets FAKE to the display's
# name (it takes a display number or socket of its own).
fake() {
  local fifo=$runtime/fake.$RANDOM
  mkfifo "$fifo"
  python3 "$here/fake_display.py" "$1" "$2" "$runtime" >"$fifo" &
  helpers+=($!)
  read -r FAKE <"$fifo"
  rm -f "$fifo"
  [ -n "$FAKE" ] || { echo "the fake $1 server did not start" >&2; exit 1; }
}

# A real X server (for missing screens and fallbacks), and one that stops.
start_xvfb 640x480 || exit 1
x11=$DISPLAY
WAYLAND_PIDS+=("$XVFB_PID")
start_xvfb 640x480 || exit 1
frozen_x11=$DISPLAY
WAYLAND_PIDS+=("$XVFB_PID")
kill -STOP "$XVFB_PID"
stopped+=("$XVFB_PID")
start_weston frozen || exit 1
kill -STOP "${WAYLAND_PIDS[-1]}"
stopped+=("${WAYLAND_PIDS[-1]}")
unset DISPLAY

# The fake servers the rows talk to: VARIABLE is set to the display of a
# fake KIND server that behaves as MODE says.
declare x_silent tcp_silent wl_silent x_half tcp_half wl_half x_garbage wl_garbage x_wrong \
  wl_wrong x_closes wl_closes x_refuses
while read -r variable kind mode; do
  fake "$kind" "$mode"
  printf -v "$variable" %s "$FAKE"
done <<'FAKES'
x_silent   x11     silent
tcp_silent tcp     silent
wl_silent  wayland silent
x_half     x11     half
tcp_half   tcp     half
wl_half    wayland half
x_garbage  x11     garbage
wl_garbage wayland garbage
x_wrong    x11     wrong
wl_wrong   wayland wrong
x_closes   x11     closes
wl_closes  wayland closes
x_refuses  x11     refuses
FAKES

clean=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE
  XDG_RUNTIME_DIR="$runtime")
# 10,240 bytes whatever the draw: a fixed last byte, as the command substitution
# would drop newlines at the end (after the pipe, whose status is tr's SIGPIPE).
junk=$(head -c 30000 /dev/urandom | tr -d '\0' | head -c 10239; printf x)
long=$(printf 'w%.0s' $(seq 10240))
late="nothing answered there within $limit seconds"
wl_late() { echo "nothing answered at $runtime/$1 within $limit seconds"; }
no_x="nor an X display: DISPLAY is not set"
failures=0

# row NAME DISPLAYS_WAITED_FOR PATTERN VAR=VALUE... [-- ARGUMENTS]
# PATTERN is a fixed string that the line must hold.
row() {
  local name=$1 tries=$2 want=$3
  shift 3
  local vars=() args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1") && shift; done
  [ $# -gt 0 ] && shift && args=("$@")
  local err start end status ms bound
  err=$(mktemp -p "$runtime")
  start=$(date +%s%N)
  "${clean[@]}" "${vars[@]}" timeout $((limit * tries + 10)) "$quilora" "${args[@]}" >/dev/null 2>"$err"
  status=$?
  end=$(date +%s%N)
  ms=$(((end - start) / 1000000))
  bound=$(((limit * tries + slack) * 1000))
  local problems=()
  [ "$status" -eq 1 ] || problems+=("status $status, not 1")
  [ "$ms" -le "$bound" ] || problems+=("${ms} ms, more than $bound")
  [ "$(wc -l <"$err")" -eq 1 ] && [ "$(tail -c 1 "$err" | od -An -c | tr -d ' ')" = '\n' ] ||
    problems+=("not one line")
  # UTF-8, with no control character (C1 included) but the line's end.
  iconv -f UTF-8 -t UTF-8 "$err" >/dev/null 2>&1 || problems+=("bytes that are not UTF-8")
  LC_ALL=C.UTF-8 grep -q -P '[\x{0}-\x{9}\x{b}-\x{1f}\x{7f}-\x{9f}]' "$err" &&
    problems+=("control characters")
  [ "$(wc -c <"$err")" -le 400 ] || problems+=("$(wc -c <"$err") bytes long")
  grep -q '^quilora: ' "$err" && grep -qF -- "$want" "$err" || problems+=("no line with: $want")
  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $name (${ms} ms): $(cat "$err")"
  else
    echo "FAIL $name: $(
      IFS=';'
      echo "${problems[*]}"
    )" >&2
    head -c 2000 "$err" | cat -v >&2
    echo >&2
    failures=$((failures + 1))
  fi
}

# Rows run side by side, each in the background, their reports in order.
row_pids=()
bg() {
  row "$@" >"$runtime/row.${#row_pids[@]}" 2>&1 &
  row_pids+=($!)
}

# runs NAME VAR=VALUE...: the window opens on the working X server, with no
# complaint.
runs() {
  local name=$1 err=$runtime/stderr app id
  shift
  "${clean[@]}" "$@" "$quilora" >/dev/null 2>"$err" &
  app=$!
  id=$(DISPLAY=$x11 wait_for_window "$QUILORA_TITLE" 2>/dev/null)
  if [ -n "$id" ] && kill -0 "$app" 2>/dev/null && ! grep -q '^quilora:' "$err"; then
    echo "ok   $name: the window opens on $x11"
  else
    echo "FAIL $name: no window on $x11" >&2
    cat -v "$err" >&2
    failures=$((failures + 1))
  fi
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
}

bg "a silent X11 socket" 1 "the display \"$x_silent\"; $late" DISPLAY="$x_silent"
bg "a silent X11 TCP port" 1 "the display \"$tcp_silent\"; $late" DISPLAY="$tcp_silent"
bg "a silent Wayland socket" 1 "the display \"$wl_silent\"; $(wl_late "$wl_silent"); $no_x" \
  WAYLAND_DISPLAY="$wl_silent"
bg "silent Wayland, then silent X11" 2 \
  "$(wl_late "$wl_silent"); nor the display \"$x_silent\": $late" \
  WAYLAND_DISPLAY="$wl_silent" DISPLAY="$x_silent"
bg "half an X11 reply" 1 "$late" DISPLAY="$x_half"
bg "half an X11 reply over TCP" 1 "$late" DISPLAY="$tcp_half"
bg "half a Wayland message" 1 "$(wl_late "$wl_half")" WAYLAND_DISPLAY="$wl_half"
bg "a stopped X server" 1 "the display \"$frozen_x11\"; $late" DISPLAY="$frozen_x11"
bg "a stopped Wayland compositor" 1 "$(wl_late frozen)" WAYLAND_DISPLAY=frozen
bg "-platform xcb -display a silent socket" 1 "$late" -- -platform xcb -display "$x_silent"
bg "HTTP on an X11 socket" 1 "$late" DISPLAY="$x_garbage"
bg "HTTP on a Wayland socket" 1 "$(wl_late "$wl_garbage")" WAYLAND_DISPLAY="$wl_garbage"
bg "an X11 setup too short to be one" 1 "no X server answers there" DISPLAY="$x_wrong"
bg "an event wl_display does not have" 1 \
  "what listens at $runtime/$wl_wrong does not answer as a Wayland compositor" \
  QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$wl_wrong"
bg "an X11 socket that hangs up" 1 "the display \"$x_closes\"; no X server answers there" \
  DISPLAY="$x_closes"
bg "a Wayland socket that hangs up" 1 "the compositor at $runtime/$wl_closes closed the connection" \
  WAYLAND_DISPLAY="$wl_closes"
bg "screen 5 of a one-screen server" 1 "the display \"$x11.5\"; the X server there has no screen 5" \
  DISPLAY="$x11.5"
bg "screen 1 of a one-screen server" 1 "the X server there has no screen 1" -- -display "$x11.1"
bg "a display number that wraps round" 1 "its display or screen number is out of range" \
  DISPLAY=":$((4294967296 + ${x11#:}))"
bg "a screen number that wraps round" 1 "its display or screen number is out of range" \
  DISPLAY="$x11.4294967296"
bg "a negative display number" 1 "its display or screen number is out of range" DISPLAY=":-1"
bg "a display number past 64 bits" 1 "its display or screen number is out of range" \
  DISPLAY=":99999999999999999999999"
bg "QT_QPA_PLATFORM=';xcb'" 1 "cannot open an X display; DISPLAY is not set" QT_QPA_PLATFORM=';xcb'
bg "QT_QPA_PLATFORM=';;'" 0 "the platform list \";;\" names no platform" QT_QPA_PLATFORM=';;'
bg "-platform ':;'" 0 "the platform list \":;\" names no platform" -- -platform ':;'
bg "escape codes in DISPLAY" 1 'the display "evil\n\e[2J\e[31mFAKE:0"' DISPLAY=$'evil\n\e[2J\e[31mFAKE:0'
bg "escape codes in a server's refusal" 1 \
  'refused the connection: \e[2J\e[31mFAKE\nroot@host:~# \x07\x9B' DISPLAY="$x_refuses"
bg "10 KB of junk in WAYLAND_DISPLAY" 1 "(10240 bytes)" WAYLAND_DISPLAY="$junk"
bg "a 10 KB WAYLAND_DISPLAY" 1 "the display \"wwww" WAYLAND_DISPLAY="$long"
bg "10 KB of junk in DISPLAY" 1 "(10240 bytes)" DISPLAY="$junk"
bg "a 10 KB host name" 1 "(10244 bytes)" DISPLAY="$long:0.0"
bg "WAYLAND_SOCKET that is no number" 1 "WAYLAND_SOCKET \"x\e\" is not a descriptor's number" \
  QT_QPA_PLATFORM=wayland WAYLAND_SOCKET=$'x\e'
bg "WAYLAND_SOCKET past the descriptors" 1 "WAYLAND_SOCKET 99999 is no open socket" \
  QT_QPA_PLATFORM=wayland WAYLAND_SOCKET=99999
wait "${row_pids[@]}"
for i in "${!row_pids[@]}"; do cat "$runtime/row.$i"; done
failures=$(cat "$runtime"/row.* | grep -c '^FAIL')
runs "X11 after a Wayland socket that answers nonsense" WAYLAND_DISPLAY="$wl_wrong" DISPLAY="$x11"
runs "X11 after a silent Wayland socket" WAYLAND_DISPLAY="$wl_silent" DISPLAY="$x11"
runs "QT_QPA_PLATFORM=';xcb'" QT_QPA_PLATFORM=';xcb' DISPLAY="$x11"
[ "$failures" -eq 0 ]
