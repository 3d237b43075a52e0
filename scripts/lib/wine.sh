# Wine for the Windows program's scripts: the private prefix inside the
# Windows build, quiet, without the .NET and HTML engines that it would offer
# to download. Sourced after scripts/lib/xvfb.sh.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

# Uses the prefix $1; $2, if given, adds DLL overrides.
use_wine_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=${2:+;$2}"
}

# Ends every program of the prefix and the X server started by start_xvfb.
stop_wine_and_xvfb() {
  "$wineserver" -k 2>/dev/null || true
  kill "$XVFB_PID" 2>/dev/null || true
}
