# Shared by the set-up scripts: installs missing Debian packages and builds.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

QUILORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
QUILORA_BUILD=${QUILORA_BUILD:-$QUILORA_ROOT/build}

# Packages to build and run the program.
QUILORA_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev libx11-dev libxcb1-dev qt6-wayland libwayland-dev
  qt6-wayland-dev qt6-base-private-dev
  wayland-protocols libwayland-bin
  fonts-dejavu-core fonts-liberation
)

# Packages that the tests and benchmarks add.
QUILORA_TEST_PACKAGES=(
  libgtest-dev libbenchmark-dev libmpfr-dev libgmp-dev locales
  nlohmann-json3-dev
  xvfb xauth x11-utils x11-xserver-utils xdotool wmctrl imagemagick
  weston libweston-10-dev sway openbox mutter libglib2.0-bin xwayland
  at-spi2-core dbus dbus-x11 python3-gi gir1.2-atspi-2.0 python3-pyatspi
  orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng libao4 procps
  qt6-gtk-platformtheme qt6ct
  clang-format shellcheck
)

# Installs whichever of the given packages are missing (apt-get, through sudo
# when not root).
ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  # Another apt run (a second checkout's tests, say) may hold the lock: wait for it.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
}

# Whether this user may act as root for a step: root itself, or sudo without
# a password. A step that needs root and may not says so and ends with
# status 77, which CTest and CI's tracks report as skipped, never as passed.
can_act_as_root() {
  [ "$(id -u)" -eq 0 ] || { command -v sudo >/dev/null && sudo -n true 2>/dev/null; }
}

# Packages to cross-build the Windows program and test it under Wine.
QUILORA_WINDOWS_PACKAGES=(
  cmake g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest
  wine64 xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-liberation
  python3 python3-pil wixl msitools osslsigncode openssl
)

# Packages that only CI's checks need.
QUILORA_CI_PACKAGES=(
  git clang libclang-rt-14-dev
  desktop-file-utils appstream dpkg-dev file
  lintian devscripts gdb
  "${QUILORA_WINDOWS_PACKAGES[@]}"
)

# Packages that scripts/package-arm64 needs on this machine: the chroot's
# making, the emulator, the display and the package checks. The arm64 build
# itself installs its packages inside the chroot only.
QUILORA_ARM64_PACKAGES=(
  debootstrap qemu-user-static git python3 util-linux mount
  xvfb xauth x11-utils imagemagick openbox
  dpkg-dev file lintian devscripts gdb binutils man-db
)

# Time stamps of builds and packages come from the last commit, so that two
# builds of one commit are the same byte for byte (Qt's resource compiler and
# CPack read SOURCE_DATE_EPOCH). A value already set is kept.
export_source_date_epoch() {
  if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$QUILORA_ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$QUILORA_ROOT" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
  fi
}

# Configures $QUILORA_BUILD from the preset $1 of CMakePresets.json (where
# every build's settings live: cmake --list-presets); further arguments go
# to CMake's configure step after the preset's.
configure_preset() {
  export_source_date_epoch
  local preset=$1
  shift
  (cd "$QUILORA_ROOT" && cmake --preset "$preset" -B "$QUILORA_BUILD" "$@")
}

# Configures $QUILORA_BUILD from the preset $1 (dev when $1 is not a
# preset's name but an option) and builds it; further arguments go to
# CMake's configure step.
build_project() {
  local preset=dev
  case ${1:-} in -* | '') ;; *) preset=$1 && shift ;; esac
  configure_preset "$preset" "$@"
  cmake --build "$QUILORA_BUILD" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
}

# The tracked C++ sources follow .clang-format, and the tracked shell
# scripts pass shellcheck's warnings; from a checkout only, since the lists
# come from git.
check_style() {
  if ! git -C "$QUILORA_ROOT" rev-parse --git-dir >/dev/null 2>&1; then
    echo "not a git checkout: clang-format and shellcheck skipped"
    return 0
  fi
  local scripts=() f
  (cd "$QUILORA_ROOT" && git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror)
  while IFS= read -r -d '' f; do
    case ${f##*/} in
      *.sh) scripts+=("$f") ;;
      *.*) ;;
      *) head -n 1 "$QUILORA_ROOT/$f" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$f") ;;
    esac
  done < <(git -C "$QUILORA_ROOT" ls-files -z)
  (cd "$QUILORA_ROOT" && shellcheck --severity=warning "${scripts[@]}")
  echo "style: clang-format and shellcheck clean (${#scripts[@]} scripts)"
}

# Makes the Debian package and its -dbgsym debug package from the build in
# $QUILORA_BUILD.
make_package() {
  export_source_date_epoch
  (cd "$QUILORA_BUILD" && rm -f quilora*_*.deb quilora*_*.ddeb && cpack -G DEB >/dev/null)
}
