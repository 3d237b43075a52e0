#!/usr/bin/env bash
# Without a display, quilora (and scripts/run, before it builds) says so in one
# line and exits with status 1; a chosen platform that needs none still runs.
set -uo pipefail
quilora=$1
run_script=$2
expected="quilora: no display to open the window on; set DISPLAY or WAYLAND_DISPLAY, or run it in a desktop session"
no_desktop=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE)
failures=0

# name | expected: "refused" or "runs" | command...
check() {
  local name=$1 want=$2 err status
  shift 2
  err=$(mktemp)
  timeout 3 "$@" >/dev/null 2>"$err"
  status=$?
  if [ "$want" = refused ]; then
    if [ "$status" -ne 1 ] || [ "$(cat "$err")" != "$expected" ]; then
      echo "FAIL $name: status $status, stderr:" >&2
      cat "$err" >&2
      failures=$((failures + 1))
    else
      echo "ok   $name"
    fi
  else
    # Still running when timeout ends it (124), and no complaint.
    if [ "$status" -ne 124 ] || grep -q "no display" "$err"; then
      echo "FAIL $name: status $status, stderr:" >&2
      cat "$err" >&2
      failures=$((failures + 1))
    else
      echo "ok   $name"
    fi
  fi
  rm -f "$err"
}

check "nothing set" refused "${no_desktop[@]}" "$quilora"
check "all set but empty" refused "${no_desktop[@]}" DISPLAY= WAYLAND_DISPLAY= QT_QPA_PLATFORM= "$quilora"
check "scripts/run" refused "${no_desktop[@]}" "$run_script"
check "QT_QPA_PLATFORM=offscreen" runs "${no_desktop[@]}" QT_QPA_PLATFORM=offscreen "$quilora"
check "-platform offscreen" runs "${no_desktop[@]}" "$quilora" -platform offscreen
[ "$failures" -eq 0 ]
