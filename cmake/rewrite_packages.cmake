# Run by CPack once the packages are written (CPACK_POST_BUILD_SCRIPTS), to
# write each .deb and .ddeb again with dpkg-deb, as Debian's own are:
# - CPack takes the modes of the ar members and folders from the umask, so two
#   builds under different umasks differ; here folders are 0755, files 0644
#   or, when executable, 0755, and the debug files 0644;
# - CPack lists the debug package's file in md5sums under its absolute
#   staging path; md5sums is written again here;
# - the debug package's documentation folder is a link to the program's.
# dpkg-deb takes its time stamps from SOURCE_DATE_EPOCH when it is set.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.d?deb$")
    continue()
  endif()
  set(tree "${CPACK_TOPLEVEL_DIRECTORY}/rewrite-tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  if(package MATCHES "\\.ddeb$")
    file(MAKE_DIRECTORY "${tree}/usr/share/doc")
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} "${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym" SYMBOLIC)
  endif()

  set(file_mode OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(exec_mode ${file_mode} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/usr/*")
  list(SORT files)
  set(md5sums "")
  foreach(f IN LISTS files)
    if(IS_SYMLINK "${tree}/${f}")
      continue()
    endif()
    file(MD5 "${tree}/${f}" sum)
    string(APPEND md5sums "${sum}  ${f}\n")
    execute_process(COMMAND test -x "${tree}/${f}" RESULT_VARIABLE not_executable)
    if(not_executable OR f MATCHES "^usr/lib/debug/")
      file(CHMOD "${tree}/${f}" PERMISSIONS ${file_mode})
    else()
      file(CHMOD "${tree}/${f}" PERMISSIONS ${exec_mode})
    endif()
  endforeach()
  file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")
  file(GLOB_RECURSE dirs LIST_DIRECTORIES true "${tree}/*")
  foreach(d IN LISTS dirs ITEMS "${tree}")
    if(IS_DIRECTORY "${d}" AND NOT IS_SYMLINK "${d}")
      file(CHMOD "${d}" PERMISSIONS ${exec_mode})
    endif()
  endforeach()
  file(GLOB control_files "${tree}/DEBIAN/*")
  file(CHMOD ${control_files} PERMISSIONS ${file_mode})
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
