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

# The font families that Windows programs ask for by name: no Verdana or
# Arial on a Debian machine, so Wine takes those that fontconfig gives them
# on Linux, as the Linux program does.
WINE_FONT_REPLACEMENTS=("Verdana=DejaVu Sans" "Arial=Liberation Sans")

# Makes the prefix $1, where the tests' private copies come from: booted,
# with the font replacements, and set to Windows 7 when $2 is win7. A prefix
# made before is kept as it is. Needs a display.
make_wine_prefix() {
  use_wine_prefix "$1"
  [ -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot -i
  [ "${2:-}" != win7 ] || "$wine" winecfg -v win7
  local pair
  for pair in "${WINE_FONT_REPLACEMENTS[@]}"; do
    "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null
  done
  # Its registry on disk before anything copies it.
  "$wineserver" -w
}

# Copies the prefix $1 to the empty folder $2 in an instant: Wine's own
# binaries (DLLs, programs, code pages), which nothing rewrites while tests
# run, are hard links to the prefix's; every other file is a copy of its
# own, the registry and the .ini files that Wine rewrites in place among
# them, so that nothing done in the copy reaches the prefix.
copy_wine_prefix() {
  cp -a -l "$1/." "$2/"
  local file
  while IFS= read -r -d '' file; do
    cp -p "$file" "$file.copy"
    mv -f "$file.copy" "$file"
  done < <(find "$2" -type f ! -iregex '.*\.\(dll\|exe\|drv\|sys\|ocx\|cpl\|acm\|ax\|tlb\|nls\)' -print0)
}

# Uses a private copy of the prefix $1, made beside it, as use_wine_prefix
# does ($2 adds DLL overrides): a test may change its registry and install
# into it without reaching another test. drop_private_wine_prefix ends its
# programs and removes it.
use_private_wine_prefix() {
  [ -f "$1/system.reg" ] || { echo "no Wine prefix in $1" >&2; return 2; }
  local from
  from=$(cd "$1" && pwd)
  PRIVATE_WINE_PREFIX=$(mktemp -d "$from.run-XXXXXX")
  copy_wine_prefix "$from" "$PRIVATE_WINE_PREFIX"
  use_wine_prefix "$PRIVATE_WINE_PREFIX" "${2:-}"
}
PRIVATE_WINE_PREFIX=
drop_private_wine_prefix() {
  [ -n "$PRIVATE_WINE_PREFIX" ] || return 0
  end_wine_prefix "$PRIVATE_WINE_PREFIX"
  rm -rf "$PRIVATE_WINE_PREFIX"
  PRIVATE_WINE_PREFIX=
}

# Ends every program of the prefix $1 and waits for its wineserver to go, so
# that a folder made later in the same place cannot meet it.
end_wine_prefix() {
  WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
  WINEPREFIX=$1 "$wineserver" -w 2>/dev/null || true
}
