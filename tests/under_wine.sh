#!/usr/bin/env bash
# Runs a command under Wine as one test, sharing nothing another test could
# change: a private copy of the Wine prefix PREFIX (its registry, its
# wineserver, its installed programs), removed afterwards, and an X server
# of its own.
#   under_wine.sh [--screen WxH] [--desktop WxH] [--scheme dark|high-contrast] PREFIX COMMAND [ARG...]
# --screen is the X server's size (1400x1500); --desktop runs the programs
# in a virtual desktop of Wine's own of that size, as a Windows screen of
# that size; --scheme sets that system colour scheme
# (scripts/lib/schemes/windows-*.reg). COMMAND finds the prefix in
# WINEPREFIX and the display in DISPLAY.
set -Eeuo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$QUILORA_ROOT/scripts/lib/xvfb.sh"
source "$QUILORA_ROOT/scripts/lib/wine.sh"

screen=1400x1500 desktop='' scheme=''
while [ $# -gt 0 ]; do
  case $1 in
    --screen) screen=$2 && shift 2 ;;
    --desktop) desktop=$2 && shift 2 ;;
    --scheme) scheme=$2 && shift 2 ;;
    -*) sed -n '6p' "$0" | sed 's/^# *//' >&2 && exit 2 ;;
    *) break ;;
  esac
done
[ $# -ge 2 ] || { sed -n '6p' "$0" | sed 's/^# *//' >&2 && exit 2; }
template=$1
shift

# Every step says why it failed: Wine's reg writes its errors to standard
# output, and a Wine that cannot start may say nothing at all.
trap 'echo "under_wine.sh: line $LINENO: \"$BASH_COMMAND\" failed with status $?" >&2' ERR

# Runs Wine's reg with its arguments, showing what it said if it failed.
reg() {
  local said
  said=$("$wine" reg "$@" 2>&1) || {
    echo "wine reg $1 failed with status $?: $said" >&2
    return 1
  }
}

wine_errors=
cleanup() {
  [ -z "$wine_errors" ] || rm -f "$wine_errors"
  drop_private_wine_prefix
  kill "${XVFB_PID:-}" 2>/dev/null || true
}
trap cleanup EXIT
use_private_wine_prefix "$template"
start_xvfb "$screen"

if [ -n "$desktop$scheme" ]; then
  if [ -n "$desktop" ]; then
    reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Quilora /f
    reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Quilora /d "$desktop" /f
  fi
  if [ -n "$scheme" ]; then
    colours=$QUILORA_ROOT/scripts/lib/schemes/windows-$scheme.reg
    [ -f "$colours" ] || { echo "unknown colour scheme: $scheme" >&2 && exit 2; }
    reg import "Z:${colours//\//\\}"
  fi
  # The desktop and the colours are read as Wine starts.
  end_wine_prefix "$WINEPREFIX"
fi

# Wine's own errors are kept aside, and shown whole if the command fails: a
# Windows program that Wine could not start, or that died, says nothing
# itself. The command's own messages are shown either way.
wine_errors=$(mktemp)
status=0
WINEDEBUG=err+all "$@" 2>"$wine_errors" || status=$?
if [ "$status" -eq 0 ]; then
  grep -Ev '^[0-9a-f]{4}:(err|fixme|warn|trace):' "$wine_errors" >&2 || true
else
  cat "$wine_errors" >&2
  echo "under_wine.sh: $1 ended with status $status" >&2
fi
exit "$status"
