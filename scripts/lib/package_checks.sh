# Checks of a built Debian package and its debug package that need neither
# installing nor running it, for any architecture: scripts/check-package runs
# them on the build machine's package, scripts/package-arm64 on the arm64 one.
# shellcheck shell=bash

# check_package_files DEB DDEB TREE DIR...: the package's files, places and
# dependencies, lintian --pedantic, the changelog and manual page, the
# stripped program and its debug symbols found by build id, no build folder
# (the DIRs, those the compiler saw) in the binaries, and the hardening flags
# of every compile unit. Both packages are unpacked into TREE. Reads the
# facts (load_facts) of the build that made them.
check_package_files() {
  local deb=$1 ddeb=$2 tree=$3
  shift 3
  local build_dirs=("$@")
  local version=$QUILORA_DISPLAY_VERSION id=$QUILORA_APP_ID arch=$QUILORA_PACKAGE_ARCHITECTURE
  local files f depends lib changelog header manual word program build_id debug_file debug_files
  local where dir units flags flag
  [ -f "$deb" ] || { echo "no $deb" >&2; return 1; }
  [ -f "$ddeb" ] || { echo "no $ddeb" >&2; return 1; }
  for f in "$deb" "$ddeb"; do
    [ "$(dpkg-deb -f "$f" Architecture)" = "$arch" ] ||
      { echo "$f is for $(dpkg-deb -f "$f" Architecture), not $arch" >&2; return 1; }
  done

  files=$(dpkg-deb -c "$deb" | awk '{print $6}')
  for f in ./usr/bin/quilora "./usr/lib/$QUILORA_LIBRARY_ARCHITECTURE/quilora/quilora-wayland.so" \
           ./usr/share/applications/$id.desktop \
           ./usr/share/metainfo/$id.metainfo.xml \
           ./usr/share/man/man1/quilora.1.gz ./usr/share/doc/quilora/changelog.gz \
           ./usr/share/doc/quilora/copyright \
           ./usr/share/icons/hicolor/32x32/apps/$id.png \
           ./usr/share/icons/hicolor/scalable/apps/$id.svg; do
    grep -qx "$f" <<<"$files" || { echo "package lacks $f" >&2; return 1; }
  done
  if grep -Ev '^\./usr/(bin|lib/[^/]*/quilora|share/(applications|metainfo|icons|doc|man))(/|$)|^\./(usr/((share|lib|lib/[^/]*)/)?)?$' <<<"$files"; then
    echo "package holds files outside its places (above)" >&2
    return 1
  fi
  depends=$(dpkg-deb -f "$deb" Depends)
  for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\b$lib\b" <<<"$depends" || { echo "Depends lacks $lib: $depends" >&2; return 1; }
  done
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ]
  echo "package: $(basename "$deb"), Depends: $depends"

  # Errors and warnings fail; information tags are shown.
  lintian --pedantic --display-info --fail-on error,warning "$deb" "$ddeb" 2>/dev/null
  echo "package: lintian --pedantic finds no error or warning"

  # The changelog and manual page as man and dpkg read them.
  dpkg-deb -x "$deb" "$tree"
  dpkg-deb -x "$ddeb" "$tree"
  changelog=$(zcat "$tree/usr/share/doc/quilora/changelog.gz")
  [ "$(dpkg-parsechangelog -l - -S Version <<<"$changelog")" = "$version" ] ||
    { echo "the changelog's last entry is not version $version" >&2; return 1; }
  # As gzip -9n writes them: maximum compression, no name, no time stamp.
  for f in usr/share/doc/quilora/changelog.gz usr/share/man/man1/quilora.1.gz; do
    header=$(od -An -tx1 -N10 "$tree/$f" | tr -d ' \n')
    [ "$header" = 1f8b0800000000000203 ] || { echo "$f is not compressed with gzip -9n: $header" >&2; return 1; }
  done
  manual=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$tree/usr/share/man/man1/quilora.1.gz" 2>&1)
  if grep -q 'warning' <<<"$manual"; then
    echo "the manual page draws warnings: $manual" >&2
    return 1
  fi
  for word in QT_QPA_PLATFORM QT_SCALE_FACTOR QT_QPA_PLATFORMTHEME DISPLAY WAYLAND_DISPLAY; do
    grep -qw "$word" <<<"$manual" || { echo "the manual page does not mention $word" >&2; return 1; }
  done

  # The program is stripped; its symbols are in the debug package under its
  # build id, where gdb finds them.
  program=$tree/usr/bin/quilora
  if readelf -S "$program" | grep -Eq '\.(symtab|debug_info|comment)\b'; then
    echo "/usr/bin/quilora is not stripped" >&2
    return 1
  fi
  build_id=$(readelf -n "$program" | sed -n 's/^ *Build ID: *//p')
  [ -n "$build_id" ] || { echo "/usr/bin/quilora has no build id" >&2; return 1; }
  debug_file=usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug
  # The program's and the Wayland module's debug files.
  debug_files=$(dpkg-deb -c "$ddeb" | awk '$1 ~ /^-/ {print $6}')
  [ "$(wc -l <<<"$debug_files")" -eq 2 ] && grep -qx "./$debug_file" <<<"$debug_files" ||
    { echo "the debug package holds $debug_files, not ./$debug_file and the module's" >&2; return 1; }
  grep -qw "$build_id" <<<"$(dpkg-deb -f "$ddeb" Build-Ids)"
  [ "$(dpkg-deb -f "$ddeb" Depends)" = "quilora (= $version)" ]
  where=$(gdb -nx -batch -iex "set debug-file-directory $tree/usr/lib/debug" -ex 'info line main' "$program" 2>&1)
  grep -q '^Line [0-9]* of "\./app/main\.cpp"' <<<"$where" ||
    { echo "gdb finds no line for main in the debug package: $where" >&2; return 1; }
  # No folder of the machine that built it, in the program or its debug file.
  for f in "$program" "$tree/$debug_file"; do
    for dir in "${build_dirs[@]}"; do
      if grep -Fqa "$dir" "$f"; then
        echo "$f holds the build path $dir" >&2
        return 1
      fi
    done
  done
  echo "package: /usr/bin/quilora stripped, no build paths; gdb finds its symbols in /$debug_file"

  # Every compile unit of the project's own code went through the hardening
  # flags (GCC records them in the debug information).
  units=$(readelf --debug-dump=info "$tree/$debug_file" 2>/dev/null |
    awk '/DW_TAG_compile_unit/ {unit = 1; producer = ""; next}
         unit && /DW_AT_producer/ {producer = $0; next}
         unit && /DW_AT_name/ {print $NF "\t" producer; unit = 0}' | grep '^\./')
  [ -n "$units" ] || { echo "no compile units of the project in the debug file" >&2; return 1; }
  flags=(-fstack-protector-strong -fstack-clash-protection -O2)
  case $arch in amd64 | i386) flags+=(-fcf-protection) ;; esac
  for flag in "${flags[@]}"; do
    if grep -v -e "$flag" <<<"$units"; then
      echo "built without $flag: (above)" >&2
      return 1
    fi
  done
  echo "package: $(wc -l <<<"$units") compile units, each with ${flags[*]}"
}
