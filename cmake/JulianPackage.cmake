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
# Built for another Debian architecture (cmake/linux-cross.cmake), the
# package is of that architecture, and its dependencies are found in the
# cross toolchain's C library, with the facts that its Debian package gives
# (cmake/DebianFiles.cmake says how): its folder (and lib64 too, where
# mips64el's loader is), and its shlibs file.
if(JULIAN_DEBIAN_ARCH AND NOT JULIAN_DEBIAN_ARCH STREQUAL "amd64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${JULIAN_DEBIAN_ARCH})
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE triple
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  foreach(folder IN ITEMS lib lib64)
    if(IS_DIRECTORY /usr/${triple}/${folder})
      list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS /usr/${triple}/${folder})
    endif()
  endforeach()
  set(CPACK_JULIAN_CROSS_SHLIBS /var/lib/dpkg/info/libc6-${JULIAN_DEBIAN_ARCH}-cross.shlibs)
  if(NOT EXISTS ${CPACK_JULIAN_CROSS_SHLIBS})
    message(WARNING "No ${CPACK_JULIAN_CROSS_SHLIBS}: cpack -G DEB cannot find the "
                    "package's dependencies (Debian package libc6-${JULIAN_DEBIAN_ARCH}-cross)")
  endif()
endif()

# The RPM package, for Fedora, openSUSE and their kin: `cpack -G RPM` makes
# julian-demo-<version>-1.<arch>.rpm of the same files as the Debian
# package, under the same paths but the licence's. Its Requires are what
# rpm's own dependency finder reads from the program. rpm strips and reads
# the program with the target's own tools (the build machine's would fail on
# another architecture's, and say nothing), and dates the package, its files
# and its build at the release, on no particular build host.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_RPM_PACKAGE_SUMMARY "Today's date as a day number and back, on a PC text screen")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
# Installed where the system puts packages, never moved elsewhere.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_GROUP "Applications/Productivity")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
string(REPLACE "\n.\n" "\n\n" CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_RPM_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQ ON)
set(CPACK_RPM_PACKAGE_AUTOPROV OFF)
# The folders that the system owns, not the package.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/julian-demo/LICENSE"
                            "%doc /usr/share/doc/julian-demo/README.md")
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define packager ${JULIAN_DEBIAN_MAINTAINER}
%define _buildhost reproducible
%define _build_id_links none
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define __strip ${CMAKE_STRIP}
%define __objdump ${CMAKE_OBJDUMP}")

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
# makes julian-demo-<version>.tar.gz in the build folder, of the files git
# tracks (cmake/ReleaseArchive.cmake), dated at the release unless
# SOURCE_DATE_EPOCH says otherwise.
set(JULIAN_SOURCE_ARCHIVE ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz)
add_custom_target(package_source
                  COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR}
                          -D NAME=${PROJECT_NAME}-${PROJECT_VERSION}
                          -D EPOCH=${JULIAN_RELEASE_EPOCH}
                          -D ARCHIVE=${JULIAN_SOURCE_ARCHIVE}
                          -P ${PROJECT_SOURCE_DIR}/cmake/ReleaseArchive.cmake
                  BYPRODUCTS ${JULIAN_SOURCE_ARCHIVE}
                  COMMENT "Making the release archive, ${PROJECT_NAME}-${PROJECT_VERSION}.tar.gz"
                  VERBATIM)
# CPack's own source package would hold whatever lies in the source folder,
# and claims the target's name while its configuration is
# CPackSourceConfig.cmake: that goes under another name, which nothing runs.
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackSourceConfig-unused.cmake)

include(CPack)
