# The Windows icon, packed at build time from the icons in assets/ by
# assets/make_ico.py into <current binary dir>/quilora.ico, where the resource
# script finds it. Adds it to TARGET's dependencies.
function(quilora_windows_icon target)
  find_program(QUILORA_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(ico ${CMAKE_CURRENT_BINARY_DIR}/quilora.ico)
  set(assets ${PROJECT_SOURCE_DIR}/assets)
  add_custom_command(OUTPUT ${ico}
                     COMMAND ${QUILORA_PYTHON3} ${assets}/make_ico.py ${ico}
                     DEPENDS ${assets}/make_ico.py ${assets}/make_assets.py ${assets}/icon-16.png
                             ${assets}/icon-32.png ${assets}/icon-64.png ${assets}/icon-256.png
                     VERBATIM)
  add_custom_target(${target}_icon DEPENDS ${ico})
  add_dependencies(${target} ${target}_icon)
endfunction()
