#!/usr/bin/env bash
# Without a display it can open, quilora (and scripts/run, before it builds,
# when none is named) says so in one line and exits with status 1, never
# with Qt's abort and core dump; a chosen platform that needs no display, or
# a display that answers after one that does not, still runs.
#   no_display.sh QUILORA RUN_SCRIPT
set -uo pipefail
source "$(dirname "$0")/../scripts/lib/xvfb.sh"
quilora=$1
run_script=$2
no_desktop=(env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
failures=0
work=$(mktemp -d)
chmod 700 "$work"
trap 'kill ${XVFB_PID:-} 2>/dev/null; release_dead_display; rm -rf "$work"' EXIT

# An X display number that nothing answers on, held for the whole run.
reserve_dead_display || exit 1
dead=$DEAD_DISPLAY
# An X display that refuses whoever has no cookie. The cookie is written for
# any address and display number (an empty one), so one file serves the
# server and its own readiness check.
cookie=$(mcookie | sed 's/../\\x&/g')
printf "\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10$cookie" >"$work/cookie.auth"
XAUTHORITY=$work/cookie.auth start_xvfb 640x480 -auth "$work/cookie.auth" || exit 1
locked=$DISPLAY
: >"$work/none.auth"

# name | expected: a line of stderr, or "runs" | command...
check() {
  local name=$1 want=$2 err status
  shift 2
  err=$work/stderr
  timeout 5 "$@" >/dev/null 2>"$err"
  status=$?
  if [ "$want" != runs ]; then
    if [ "$status" -ne 1 ] || [ "$(cat "$err")" != "$want" ]; then
      echo "FAIL $name: status $status, stderr:" >&2
      cat "$err" >&2
      echo "expected status 1 and: $want" >&2
      failures=$((failures + 1))
    else
      echo "ok   $name: $want"
    fi
  else
    # Still running when timeout ends it (124), and no complaint.
    if [ "$status" -ne 124 ] || grep -q "^quilora:" "$err"; then
      echo "FAIL $name: status $status, stderr:" >&2
      cat "$err" >&2
      failures=$((failures + 1))
    else
      echo "ok   $name runs"
    fi
  fi
}

none=$(cat "$(dirname "$0")/../app/no_display.txt")
no_x="no X server answers there"
no_wl="no Wayland compositor listens at $work/wayland-98"
refused="the X server there refused the connection: Authorization required, but no authorization protocol specified"
check "nothing set" "$none" "${no_desktop[@]}" "$quilora"
check "all set but empty" "$none" "${no_desktop[@]}" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$quilora"
check "scripts/run" "$none" "${no_desktop[@]}" "$run_script"
check "DISPLAY=$dead" "quilora: cannot open the display \"$dead\"; $no_x" \
  "${no_desktop[@]}" DISPLAY="$dead" "$quilora"
check "DISPLAY=bogus" "quilora: cannot open the display \"bogus\"; that is not an X display name (such as \":0\")" \
  "${no_desktop[@]}" DISPLAY=bogus "$quilora"
check "WAYLAND_DISPLAY=wayland-98" \
  "quilora: cannot open the display \"wayland-98\"; $no_wl; nor an X display: DISPLAY is not set" \
  "${no_desktop[@]}" XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-98 "$quilora"
check "WAYLAND_DISPLAY=wayland-98 without XDG_RUNTIME_DIR" \
  "quilora: cannot open the display \"wayland-98\"; XDG_RUNTIME_DIR is not set, so its socket cannot be found; nor an X display: DISPLAY is not set" \
  "${no_desktop[@]}" -u XDG_RUNTIME_DIR WAYLAND_DISPLAY=wayland-98 "$quilora"
check "both unreachable, Wayland first" \
  "quilora: cannot open the display \"wayland-98\"; $no_wl; nor the display \"$dead\": $no_x" \
  "${no_desktop[@]}" XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-98 DISPLAY="$dead" "$quilora"
check "a Wayland session without a compositor" \
  "quilora: cannot open the display \"wayland-0\"; no Wayland compositor listens at $work/wayland-0; nor an X display: DISPLAY is not set" \
  "${no_desktop[@]}" XDG_RUNTIME_DIR="$work" XDG_SESSION_TYPE=wayland "$quilora"
check "an X display that refuses" "quilora: cannot open the display \"$locked\"; $refused" \
  "${no_desktop[@]}" DISPLAY="$locked" XAUTHORITY="$work/none.auth" "$quilora"
check "QT_QPA_PLATFORM=xcb without DISPLAY" "quilora: cannot open an X display; DISPLAY is not set" \
  "${no_desktop[@]}" QT_QPA_PLATFORM=xcb "$quilora"
check "-platform xcb -display $dead" "quilora: cannot open the display \"$dead\"; $no_x" \
  "${no_desktop[@]}" "$quilora" -platform xcb -display "$dead"
check "QT_QPA_PLATFORM=offscreen" runs "${no_desktop[@]}" QT_QPA_PLATFORM=offscreen "$quilora"
check "-platform offscreen" runs "${no_desktop[@]}" "$quilora" -platform offscreen
# Qt goes on to X11 when the Wayland display does not answer.
check "an X display after an unreachable Wayland one" runs \
  "${no_desktop[@]}" XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY=wayland-98 DISPLAY="$locked" \
  XAUTHORITY="$work/cookie.auth" "$quilora"
[ "$failures" -eq 0 ]
