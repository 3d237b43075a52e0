#!/usr/bin/env bash
# A display whose server stops while the window is up. Stopped for good
# (SIGSTOP), an X server or a Wayland compositor ends the program with one
# line and status 1 once the time a display is given to answer has passed
# (whatever the server's process is named);
# stopped for less than that, or slow but running (a relay that holds every
# byte from the X server for longer than that), it is waited for, and the
# window then closes as ever: status 0, nothing said.
#   display_stopped.sh QUILORA
# QUILORA_WESTON_POINTER_MODULE names tests/weston_pointer.c's module, which
# tells when the window shows on Weston.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=tests/lib/display_session.sh
source "$here/lib/display_session.sh"
# Seconds a display is given to answer (README), how often the program
# looks at its server, and what a busy machine may add.
limit=3
look=1
slack=2
export XDG_RUNTIME_DIR=$runtime
failures=0
fail() {
  echo "FAIL $row: $*" >&2
  failures=$((failures + 1))
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits for the program APP to end within $1 seconds; sets STATUS (none
# when it still runs) and ENDED_MS, the milliseconds since $2.
wait_for_end() {
  local until=$(($(now_ms) + $1 * 1000))
  STATUS=none
  while [ "$(now_ms)" -lt "$until" ]; do
    if ! kill -0 "$APP" 2>/dev/null; then
      wait "$APP"
      STATUS=$?
      break
    fi
    sleep 0.05
  done
  ENDED_MS=$(($(now_ms) - $2))
}

# What the program said, less the lines of Wayland's debug log.
said() { grep -v '^\[' "$runtime/quilora.err"; }

# Ends the program at once, in a row that has failed already.
kill_app() {
  kill -9 "$APP" 2>/dev/null
  wait "$APP" 2>/dev/null
}

# After wait_for_end: a program that still runs fails the row with $1 and is
# ended; true then.
ran_on() {
  [ "$STATUS" = none ] || return 1
  fail "$1"
  kill_app
  return 0
}

# The program ended, as it should for a server stopped for good: status 1
# and one line that names the display, no sooner than the limit.
expect_lost() {
  local display=$1 since=$2
  wait_for_end $((limit + look + slack)) "$since"
  ran_on "still running $ENDED_MS ms after its server stopped" && return
  [ "$STATUS" = 1 ] || fail "status $STATUS, not 1"
  [ "$ENDED_MS" -ge $((limit * 1000)) ] || fail "ended after $ENDED_MS ms, before the limit of $limit s"
  local lines expected
  lines=$(said | wc -l)
  expected="quilora: the display \"$display\" no longer answers: its server has been stopped for $limit seconds"
  [ "$lines" = 1 ] && [ "$(said)" = "$expected" ] ||
    fail "said $lines lines, not the one line \"$expected\": $(said | head -c 400)"
  echo "$row: status $STATUS after $ENDED_MS ms: $(said)"
}

# The program still runs, and a close ends it as ever: status 0, nothing
# said.
expect_kept() {
  local window=$1 since=$2
  if ! kill -0 "$APP" 2>/dev/null; then
    wait "$APP"
    fail "ended (status $?) though its server answers: $(said | head -c 400)"
    return
  fi
  local kept_ms=$(($(now_ms) - since))
  wmctrl -i -c "$window"
  wait_for_end 10 "$(now_ms)"
  ran_on "still running 10 s after its window was closed" && return
  [ "$STATUS" = 0 ] || fail "closed with status $STATUS, not 0"
  [ -z "$(said)" ] || fail "said: $(said | head -c 400)"
  echo "$row: still running $kept_ms ms on, then closed with status $STATUS"
}

# Shows the window on the X display $1 (DISPLAY) and sets APP and WINDOW.
show_on_x11() {
  env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$1" "$quilora" 2>"$runtime/quilora.err" &
  APP=$!
  WINDOW=$(wait_for_window "$QUILORA_TITLE") || { fail "the window did not show" && return 1; }
}

# One X server, with a window manager, so that the window is active and its
# box's caret blinks: Qt then waits on the server within a moment of its
# stop.
start_xvfb 1000x900 || exit 1
x11=$DISPLAY server=$XVFB_PID
helpers+=("$XVFB_PID")
start_window_manager "$runtime/openbox.log" || exit 1
helpers+=("$WM_PID")

row="X server stopped for good"
if show_on_x11 "$x11"; then
  kill -STOP "$server" && stopped+=("$server")
  since=$(now_ms)
  expect_lost "$x11" "$since"
  kill -CONT "$server"
fi

row="X server stopped for less than the limit"
if show_on_x11 "$x11"; then
  kill -STOP "$server"
  since=$(now_ms)
  # The stop itself, a second short of the limit.
  sleep $((limit - 1))
  kill -CONT "$server"
  # Observes, past the time it would have ended at had the stop lasted.
  sleep $((look + slack + 1))
  expect_kept "$WINDOW" "$since"
fi

# start_relay HOLD [NAME]: tests/slow_display.py in front of the X server;
# sets RELAY to its PID and RELAY_DISPLAY to its display (empty when it did
# not start).
start_relay() {
  local fifo=$runtime/relay.${#helpers[@]}
  mkfifo "$fifo"
  python3 "$here/slow_display.py" "$x11" "$@" >"$fifo" &
  RELAY=$!
  helpers+=("$RELAY")
  read -r RELAY_DISPLAY <"$fifo"
}

row="X server slow but running"
start_relay $((limit + 2))
if [ -z "$RELAY_DISPLAY" ]; then
  fail "the relay did not start"
elif show_on_x11 "$RELAY_DISPLAY"; then
  kill -USR1 "$RELAY"
  since=$(now_ms)
  # Observes the program through twice the limit of slow replies.
  sleep $((2 * limit + look + slack))
  kill -USR2 "$RELAY"
  expect_kept "$WINDOW" "$since"
fi

# The server's name, in /proc, ends where its last parenthesis does: a name
# that holds a parenthesis, blanks and a state's letter must not pass for
# the state.
row="X server named \"x) S (y\" stopped for good"
start_relay 0 "x) S (y"
if [ -z "$RELAY_DISPLAY" ]; then
  fail "the relay did not start"
elif show_on_x11 "$RELAY_DISPLAY"; then
  kill -STOP "$RELAY" && stopped+=("$RELAY")
  expect_lost "$RELAY_DISPLAY" "$(now_ms)"
  kill -CONT "$RELAY"
fi

row="Wayland compositor stopped for good"
if [ ! -f "${QUILORA_WESTON_POINTER_MODULE:-}" ]; then
  fail "QUILORA_WESTON_POINTER_MODULE names no Weston module"
else
  pointer=$runtime/pointer
  mkfifo "$pointer.in" "$pointer.out"
  exec {to_pointer}<>"$pointer.in" {from_pointer}<>"$pointer.out"
  if QUILORA_WESTON_POINTER=$pointer start_weston desktop --modules="$QUILORA_WESTON_POINTER_MODULE"; then
    compositor=${WAYLAND_PIDS[-1]}
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=desktop "$quilora" 2>"$runtime/quilora.err" &
    APP=$!
    echo "shown $APP" >&"$to_pointer"
    if read -r -t 20 answer <&"$from_pointer" && [ "$answer" = "shown $APP" ]; then
      kill -STOP "$compositor" && stopped+=("$compositor")
      expect_lost desktop "$(now_ms)"
      kill -CONT "$compositor"
    else
      fail "the window did not show on Weston (${answer:-no answer})"
      kill_app
    fi
  else
    fail "Weston did not start"
  fi
fi

[ "$failures" -eq 0 ] && echo "display_stopped: every row as expected"
[ "$failures" -eq 0 ]
