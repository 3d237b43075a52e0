# Shared by the scripts that build and test the page: Emscripten, Node and
# Chromium from Debian, the page's npm packages from their lock file.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

QUILORA_WEB_BUILD=${QUILORA_WEB_BUILD:-$QUILORA_ROOT/build-web}
QUILORA_WEB_TESTS=$QUILORA_ROOT/tests/web

# Packages to build the page and to serve it (emscripten brings Node).
QUILORA_WEB_PACKAGES=(emscripten cmake make)
# Packages that the page's tests add: GoogleTest's sources for the
# calculation's tests under Node, the browsers (Chromium, Firefox ESR,
# WebKitGTK's driver with its X server and window manager), npm.
QUILORA_WEB_TEST_PACKAGES=(googletest chromium firefox-esr webkit2gtk-driver dbus xvfb openbox x11-utils)

# Installs npm unless some npm is already there (a Node from elsewhere
# brings its own, which Debian's npm package would conflict with).
ensure_npm() {
  command -v npm >/dev/null 2>&1 || ensure_packages npm
}

# Configures (the web preset) and builds the page into $QUILORA_WEB_BUILD;
# arguments go to CMake's configure step. The folder is $QUILORA_WEB_BUILD/site.
build_web() {
  export_source_date_epoch
  # Emscripten's tools load Debian's Node modules (acorn) from here; a Node
  # from elsewhere does not look there by itself.
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  QUILORA_BUILD=$QUILORA_WEB_BUILD build_project web "$@"
}

# The test packages, exactly as the lock file pins them; no browser download.
install_web_test_modules() {
  ensure_npm
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --prefix "$QUILORA_WEB_TESTS" --no-audit --no-fund \
    --loglevel=error
}
