# Loads the facts that the build writes from the window's description and
# from CMake (the title, the client size, the captions, the ids and the
# versions; see form/facts.cpp) as QUILORA_* variables.
# shellcheck shell=bash

load_facts() {
  local file=${QUILORA_FACTS:-${QUILORA_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build}/facts.sh}
  if [ ! -r "$file" ]; then
    echo "missing $file: build the project first" >&2
    return 1
  fi
  # shellcheck source=/dev/null
  source "$file"
}
