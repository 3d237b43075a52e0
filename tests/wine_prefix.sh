#!/usr/bin/env bash
# The Wine prefixes that the Windows tests start from, each test in a
# private copy of its own (tests/under_wine.sh):
#   wine_prefix.sh make PREFIX [win7]   makes it, once, on an X server of its own
#   wine_prefix.sh end PREFIX...        ends their programs, and those of the
#                                       copies that a test killed at its
#                                       timeout left behind, and removes those
set -euo pipefail
source "$(dirname "$0")/../scripts/lib/common.sh"
source "$QUILORA_ROOT/scripts/lib/xvfb.sh"
source "$QUILORA_ROOT/scripts/lib/wine.sh"

case ${1:-} in
  make)
    [ $# -ge 2 ] || { sed -n '4p' "$0" | sed 's/^# *//' >&2 && exit 2; }
    start_xvfb
    trap 'end_wine_prefix "$2"; kill "$XVFB_PID" 2>/dev/null || true' EXIT
    make_wine_prefix "$2" "${3:-}"
    echo "$2: $("$wine" cmd /c ver | tr -d '\r' | grep -v '^$')"
    ;;
  end)
    shift
    for prefix in "$@"; do
      end_wine_prefix "$prefix"
      for copy in "$prefix".run-*; do
        [ -d "$copy" ] || continue
        end_wine_prefix "$copy"
        rm -rf "$copy"
        echo "removed $copy, left by a test that did not end"
      done
    done
    ;;
  *) sed -n '3,4p' "$0" | sed 's/^# *//' >&2 && exit 2 ;;
esac
