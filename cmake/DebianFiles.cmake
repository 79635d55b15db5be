# Run by CPack once the files to package are staged. A Debian package's
# documentation folder holds the licence as `copyright`, which replaces
# LICENSE, and the changelog; its program is stripped of the compiler's notes
# too, as Debian's own tools strip it. Other package kinds keep what
# cmake --install puts in place.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

file(REMOVE ${root}/${CPACK_JULIAN_DOCDIR}/LICENSE)
file(COPY ${CPACK_JULIAN_DEBIAN_FILES}/copyright ${CPACK_JULIAN_DEBIAN_FILES}/changelog.gz
     DESTINATION ${root}/${CPACK_JULIAN_DOCDIR})

execute_process(COMMAND ${CPACK_JULIAN_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/${CPACK_JULIAN_PROGRAM} COMMAND_ERROR_IS_FATAL ANY)

# Binding every C library symbol at start (-z now) would cost each run about
# 13,000 instructions (9 %) more than binding the few it calls when it calls them.
file(WRITE ${root}/share/lintian/overrides/julian-demo
     "# Lazy binding: binding every symbol at start costs each run 9 % more instructions.\n"
     "julian-demo: hardening-no-bindnow [usr/bin/julian-demo]\n")
