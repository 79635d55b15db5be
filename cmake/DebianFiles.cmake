# Run by CPack once the files to package are staged, for every package it
# makes. A Debian package's documentation folder holds the licence as
# `copyright`, which replaces LICENSE, the changelog, and the README
# compressed; its program is stripped of the compiler's notes too, as
# Debian's own tools strip it. Other package kinds keep what cmake --install
# puts in place.

# The same sources make the same package, and the same release archive
# (cmake/ReleaseArchive.cmake): every time in it is the release's (the
# changelog's latest date) unless SOURCE_DATE_EPOCH says otherwise.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_JULIAN_RELEASE_EPOCH})
endif()

if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})

foreach(compressed IN ITEMS changelog.gz README.md.gz)
  if(NOT EXISTS ${CPACK_JULIAN_DEBIAN_FILES}/${compressed})
    message(FATAL_ERROR "${CPACK_JULIAN_DEBIAN_FILES}/${compressed} is missing: "
                        "the package needs gzip (Debian package gzip) and the build made")
  endif()
endforeach()
file(REMOVE ${root}/${CPACK_JULIAN_DOCDIR}/LICENSE ${root}/${CPACK_JULIAN_DOCDIR}/README.md)
# Readable by all and writable by root alone, whatever the build's umask.
file(COPY ${CPACK_JULIAN_DEBIAN_FILES}/copyright ${CPACK_JULIAN_DEBIAN_FILES}/changelog.gz
          ${CPACK_JULIAN_DEBIAN_FILES}/README.md.gz
     DESTINATION ${root}/${CPACK_JULIAN_DOCDIR}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

execute_process(COMMAND ${CPACK_JULIAN_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/${CPACK_JULIAN_PROGRAM} COMMAND_ERROR_IS_FATAL ANY)

# Binding every C library symbol at start (-z now) would cost each run about
# 13,000 instructions (9 %) more than binding the few it calls when it calls them.
file(WRITE ${root}/share/lintian/overrides/julian-demo
     "# Lazy binding: binding every symbol at start costs each run 9 % more instructions.\n"
     "julian-demo: hardening-no-bindnow [usr/bin/julian-demo]\n")
