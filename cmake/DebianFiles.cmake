# Run by CPack once the files to package are staged, for every package it
# makes. A Debian package's documentation folder holds the licence as
# `copyright`, which replaces LICENSE, the changelog, and the README
# compressed; an RPM package keeps the README and has the licence in
# /usr/share/licenses/julian-demo, as Fedora and openSUSE place it. In both
# the program is stripped of the compiler's notes too, as Debian's own tools
# strip it. Other package kinds keep what cmake --install puts in place.

# The same sources make the same package, and the same release archive
# (cmake/ReleaseArchive.cmake): every time in it is the release's (the
# changelog's latest date) unless SOURCE_DATE_EPOCH says otherwise.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_JULIAN_RELEASE_EPOCH})
endif()

if(NOT CPACK_GENERATOR MATCHES "^(DEB|RPM)$")
  return()
endif()
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
execute_process(COMMAND ${CPACK_JULIAN_STRIP} --remove-section=.comment --remove-section=.note
                        ${root}/${CPACK_JULIAN_PROGRAM} COMMAND_ERROR_IS_FATAL ANY)

if(CPACK_GENERATOR STREQUAL "RPM")
  file(MAKE_DIRECTORY ${root}/share/licenses/julian-demo)
  file(RENAME ${root}/${CPACK_JULIAN_DOCDIR}/LICENSE ${root}/share/licenses/julian-demo/LICENSE)
endif()

if(CPACK_GENERATOR STREQUAL "DEB")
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

  # Binding every C library symbol at start (-z now) would cost each run about
  # 13,000 instructions (9 %) more than binding the few it calls when it calls them.
  file(WRITE ${root}/share/lintian/overrides/julian-demo
       "# Lazy binding: binding every symbol at start costs each run 9 % more instructions.\n"
       "julian-demo: hardening-no-bindnow [usr/bin/julian-demo]\n")

  # Built for another architecture, the C library that the program links is
  # the cross toolchain's, which dpkg knows by a package of its own
  # (libc6-<arch>-cross), not by the libc6 that a system of that architecture
  # has. dpkg-shlibdeps, which CPack runs in this folder, is told the
  # architecture it packages for, and takes the library's dependency from
  # debian/shlibs.local: the cross package's shlibs line, whose libc6:<arch> is
  # the libc6 of the package's own architecture. (CPack removes debian/ once
  # it has the answer.) Where the architecture's own C library is installed
  # too (multiarch), its symbols would give another answer on this machine than
  # on one without it: the cross package's facts are the same on every machine.
  if(CPACK_JULIAN_CROSS_SHLIBS)
    set(ENV{DEB_HOST_ARCH} ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
    file(READ ${CPACK_JULIAN_CROSS_SHLIBS} shlibs)
    string(REPLACE ":${CPACK_DEBIAN_PACKAGE_ARCHITECTURE} " " " shlibs "${shlibs}")
    file(WRITE ${CPACK_TEMPORARY_DIRECTORY}/debian/shlibs.local "${shlibs}")
  endif()
endif()

# Every folder and file readable by all and writable by its owner alone,
# whatever the umask of the build that made them: the same bytes for every
# builder.
execute_process(COMMAND chmod -R u+w,go-w,a+rX ${CPACK_TEMPORARY_DIRECTORY} COMMAND_ERROR_IS_FATAL ANY)
