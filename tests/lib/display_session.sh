# What the tests of displays and their servers share: the X server,
# compositor and facts libraries, the build's facts, the program under test
# (the test's first argument) in $quilora, a private runtime folder in
# $runtime and, on every way out, the servers the test stopped resumed,
# its helpers (relays, fake servers, a window manager) ended and waited for,
# the compositors stopped and the folder removed. The test adds the PIDs of
# what it stops to `stopped` and of what it starts to `helpers`.
# shellcheck shell=bash disable=SC2034 # its variables are for the scripts that source it

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/xvfb.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wayland.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/facts.sh"
load_facts || exit 1
quilora=$1

make_wayland_runtime
runtime=$WAYLAND_RUNTIME
stopped=() helpers=()
end_display_session() {
  local pid
  # Stopped ones resume first: a signal that ends them waits until then.
  for pid in "${stopped[@]}"; do kill -CONT "$pid" 2>/dev/null; done
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
  # No PIDs would make wait wait for every child, the compositors too.
  [ ${#helpers[@]} -eq 0 ] || wait "${helpers[@]}" 2>/dev/null
  stop_compositors
}
trap end_display_session EXIT
