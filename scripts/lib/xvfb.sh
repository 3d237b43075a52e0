# Shared by scripts that show the window on a private X display.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

# A server started through this prefix gets SIGTERM from the kernel as soon
# as the shell that started it ends, on any path: a failed step, Ctrl+C, or
# a test's timeout, which kills the shell outright and runs no trap. SIGTERM
# lets an X server remove its lock file and socket.
ENDS_WITH_US=(setpriv --pdeathsig TERM)

# Starts Xvfb on a display it picks itself (-displayfd reports the number once
# the server accepts clients, so parallel runs cannot collide) and exports
# DISPLAY; XVFB_PID is its process. $1 sets the screen's size (1400x1500);
# further arguments go to Xvfb.
start_xvfb() {
  local ready
  ready=$(mktemp)
  "${ENDS_WITH_US[@]}" Xvfb -displayfd 3 -screen 0 "${1:-1400x1500}x24" -nolisten tcp -noreset "${@:2}" 3>"$ready" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 300); do
    if [ -s "$ready" ]; then
      DISPLAY=":$(head -n 1 "$ready")"
      export DISPLAY
      rm -f "$ready"
      # Ready means accepting clients: wait until one gets through.
      for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
      done
      echo "Xvfb on $DISPLAY accepts no clients" >&2
      return 1
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$ready"
  echo "Xvfb did not start" >&2
  return 1
}

# Starts Openbox on $DISPLAY, its output appended to $1, and returns once it
# has taken the screen over (it owns _NET_SUPPORTING_WM_CHECK); WM_PID is its
# process. A second try rides out an Openbox that loses its start on a busy
# machine. Openbox holds no descriptor 9 (a caller's lock stays its own).
start_window_manager() {
  local log=$1
  for _ in 1 2; do
    "${ENDS_WITH_US[@]}" openbox --sm-disable >>"$log" 2>&1 9>&- &
    WM_PID=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$WM_PID" 2>/dev/null || true
  done
  echo "Openbox did not take the screen over:" >&2
  cat "$log" >&2
  return 1
}

# An X display number that no server answers on and none will take while
# this shell lives: its lock file, made with O_EXCL as every X server makes
# its own, holds this shell's pid, so servers starting meanwhile pass it by.
# Sets DEAD_DISPLAY (":N"); release_dead_display removes the lock.
reserve_dead_display() {
  local n lock
  for n in $(shuf -i 200-899); do
    lock=/tmp/.X$n-lock
    # X servers write the pid as ten characters and a newline.
    if (set -o noclobber && printf '%10d\n' "$$" >"$lock") 2>/dev/null; then
      # A server that listens without a lock file (which no X server does)
      # would still answer: pass the number by, keeping the lock until the end.
      if [ -e "/tmp/.X11-unix/X$n" ] || grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix; then
        DEAD_LOCKS+=("$lock")
        continue
      fi
      DEAD_LOCKS+=("$lock")
      DEAD_DISPLAY=:$n
      return 0
    fi
  done
  echo "no free X display number to hold" >&2
  return 1
}
DEAD_LOCKS=()
release_dead_display() {
  [ ${#DEAD_LOCKS[@]} -eq 0 ] || rm -f "${DEAD_LOCKS[@]}"
  DEAD_LOCKS=()
}

# Prints the id of the window titled $1 once it is mapped; fails after $2
# seconds (10 unless given: an emulated program may take longer).
wait_for_window() {
  local id
  for _ in $(seq "$((${2:-10} * 10))"); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v t="\"$1\"" 'index($0, t) {print $1; exit}')
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "The window \"$1\" did not appear." >&2
  return 1
}

# Writes a picture of window $1 (import's -window argument: an id, or root)
# to $2 once the window has painted: once two captures a tenth of a second
# apart agree and hold more than one colour (a mapped window that a slow or
# emulated program has not painted yet is one flat colour, and stays so for
# longer than a tenth of a second on a busy machine). Further arguments go to
# import. Fails after 30 s.
capture_when_painted() {
  local window=$1 out=$2 previous='' current
  shift 2
  for _ in $(seq 300); do
    import -window "$window" "$@" "$out"
    current=$(md5sum <"$out")
    if [ "$current" = "$previous" ] && [ "$(identify -format '%k' "$out")" -gt 1 ]; then
      return 0
    fi
    previous=$current
    sleep 0.1
  done
  echo "the window $window did not settle into a painted picture within 30 s" >&2
  return 1
}
