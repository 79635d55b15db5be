# The Debian package: `cpack -G DEB` in a build folder makes
# julian-demo_<version>_<arch>.deb from what `cmake --install` puts in place,
# stripped, with the documentation a Debian package carries and its
# dependencies as dpkg-shlibdeps finds them.
set(CPACK_PACKAGE_NAME julian-demo)
set(CPACK_PACKAGE_VENDOR "The julian-demo authors")
# The package's maintainer: the one who makes it. Debian's own tools take
# DEBFULLNAME and DEBEMAIL from the environment; a packager may also set
# JULIAN_DEBIAN_MAINTAINER. Without either it is the changelog's latest
# author.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer "${JULIAN_RELEASE_AUTHOR}")
endif()
set(JULIAN_DEBIAN_MAINTAINER "${maintainer}" CACHE STRING "The Debian package's Maintainer field: Name <address>")
set(CPACK_PACKAGE_CONTACT "${JULIAN_DEBIAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "today's date as a day number and back, on a PC text screen")
set(CPACK_PACKAGE_DESCRIPTION
    "julian-demo takes today's local date, turns it into its day number (day 0
is 1 January 1900, and every year divisible by 4 is a leap year), turns the
number back into a date, and prints both, then the day of the week, the day
of the year and the name of the month.
.
The report is shown in green on a freshly cleared 80 x 25 PC colour text
screen, emulated on the terminal. When standard output is not the terminal,
the report's lines go there instead, each ending in CR LF.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# A Debian package documents itself in /usr/share/doc/julian-demo: the
# licence in Debian's copyright format in place of LICENSE, the changelog and
# the README compressed (cmake/JulianDocs.cmake makes them). They are put in
# place by cmake/DebianFiles.cmake when CPack has installed the rest, which
# also strips the program as Debian's own tools do, says why lintian's one
# remark on it does not apply, and dates every file at the release.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
list(SUBLIST license_lines 4 -1 license_lines)  # the grant, below the title and the copyright line
set(copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: julian-demo

Files: *
Copyright: 2026 The julian-demo authors
License: Expat
")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    string(APPEND copyright " .\n")
  else()
    string(APPEND copyright " ${line}\n")
  endif()
endforeach()
set(CPACK_JULIAN_DEBIAN_FILES ${PROJECT_BINARY_DIR}/debian)
file(WRITE ${CPACK_JULIAN_DEBIAN_FILES}/copyright "${copyright}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
set(CPACK_JULIAN_RELEASE_EPOCH ${JULIAN_RELEASE_EPOCH})
set(CPACK_JULIAN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_JULIAN_PROGRAM ${CMAKE_INSTALL_BINDIR}/julian-demo)
set(CPACK_JULIAN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianFiles.cmake)

# The release archive: `cmake --build <build folder> --target package_source`
# makes julian-demo-<version>.tar.gz of the files git tracks
# (cmake/ReleaseArchive.cmake writes it). CPack's own staging copy of the
# source folder is left empty, since that script replaces what CPack packs.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/release-staging)
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${PROJECT_BINARY_DIR}/release-staging;/")
set(CPACK_JULIAN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/ReleaseArchive.cmake)

include(CPack)
