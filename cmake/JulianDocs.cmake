# The papers installed with the program: the manual page and the README,
# both stamped with the version from project() and the release date from the
# changelog's latest entry, and the compressed copies that manual pages and a
# Debian package's documentation are installed as.

# The release's author, date and time: the trailer line of the changelog's
# latest entry (" -- Name <address>  Wed, 23 Dec 2026 12:00:00 +0000"). The
# date dates the manual page and, as SOURCE_DATE_EPOCH, every file time in
# the .deb.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog trailers REGEX "^ -- ")
list(GET trailers 0 trailer)
set(date_pattern "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([-+])([0-9][0-9])([0-9][0-9])$")
if(NOT trailer MATCHES "^ -- (.+)  [A-Z][a-z][a-z], [0-9]")
  message(FATAL_ERROR "doc/changelog: no name and date in the latest entry's trailer line: ${trailer}")
endif()
set(JULIAN_RELEASE_AUTHOR "${CMAKE_MATCH_1}")
if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ${date_pattern}")
  message(FATAL_ERROR "doc/changelog: the latest entry's date is not as Debian writes it: ${trailer}")
endif()
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${CMAKE_MATCH_2} month0)
math(EXPR day "${CMAKE_MATCH_1}")
math(EXPR month "${month0} + 1")
math(EXPR year "${CMAKE_MATCH_3}")
math(EXPR seconds_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
math(EXPR zone_offset "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
# Days since 1 January 1970 in the proleptic Gregorian calendar, counted in
# years that start on 1 March so that the leap day ends a year (y >= 0 here).
if(month GREATER 2)
  math(EXPR shifted_year "${year}")
  math(EXPR shifted_month "${month} - 3")  # [0, 9]
else()
  math(EXPR shifted_year "${year} - 1")
  math(EXPR shifted_month "${month} + 9")  # [10, 11]
endif()
math(EXPR era "${shifted_year} / 400")
math(EXPR year_of_era "${shifted_year} - ${era} * 400")                  # [0, 399]
math(EXPR day_of_year "(153 * ${shifted_month} + 2) / 5 + ${day} - 1")   # [0, 365]
math(EXPR day_of_era
     "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")  # [0, 146096]
math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
math(EXPR JULIAN_RELEASE_EPOCH "${days} * 86400 + ${seconds_of_day} - ${zone_offset}")
string(REGEX REPLACE "^(.)$" "0\\1" month "${month}")
string(REGEX REPLACE "^(.)$" "0\\1" day "${day}")
set(JULIAN_RELEASE_DATE ${year}-${month}-${day})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/changelog README.md)

# The manual page, its footer naming this version and the release date.
set(JULIAN_MAN_PAGE ${PROJECT_BINARY_DIR}/julian-demo.1)
configure_file(doc/julian-demo.1.in ${JULIAN_MAN_PAGE} @ONLY)

# The README as installed. Its links lead to files of the source tree, of
# which only LICENSE is installed beside it: the picture goes (the text
# report below it says the same), a link to any other file becomes the
# file's name in the source tree, and the version it writes as <version>
# becomes this one. A Debian package has the licence as `copyright`.
file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
# The notes to the README's own readers (which blocks a test runs) go too.
string(REGEX REPLACE "[ ]*<!--[^>]*-->\n" "" readme "${readme}")
string(REGEX REPLACE "!\\[[^]]*\\]\\([^)]+\\)\n\n" "" readme "${readme}")
string(REGEX MATCHALL "\\[[^]]*\\]\\([^)#:][^):]*\\)" links "${readme}")
foreach(link IN LISTS links)
  string(REGEX MATCH "^\\[(.*)\\]\\(([^#]*).*\\)$" parts "${link}")
  if(CMAKE_MATCH_2 STREQUAL "LICENSE")
    continue()
  elseif(CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2 OR CMAKE_MATCH_1 STREQUAL "`${CMAKE_MATCH_2}`")
    string(REPLACE "${link}" "`${CMAKE_MATCH_2}` in the source tree" readme "${readme}")
  else()
    string(REPLACE "${link}" "${CMAKE_MATCH_1} (`${CMAKE_MATCH_2}` in the source tree)" readme "${readme}")
  endif()
endforeach()
string(REPLACE "<version>" "${PROJECT_VERSION}" readme "${readme}")
string(REPLACE "[LICENSE](LICENSE)" "[copyright](copyright)" debian_readme "${readme}")
# Written only when changed, so that a configure does not compress them again.
set(JULIAN_README ${PROJECT_BINARY_DIR}/README.md)
file(WRITE ${JULIAN_README}.new "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/debian/README.md.new "${debian_readme}")
foreach(written IN ITEMS ${JULIAN_README} ${PROJECT_BINARY_DIR}/debian/README.md)
  file(COPY_FILE ${written}.new ${written} ONLY_IF_DIFFERENT)
  file(REMOVE ${written}.new)
endforeach()

# Compressed as they are installed: the manual page, and the Debian
# package's README and changelog (Debian's documentation over a few
# kilobytes goes compressed). A build step, so that configuring needs no
# gzip; without one the manual page is installed as it is, which man reads
# too, and no Debian package can be made.
find_program(JULIAN_GZIP gzip)
if(JULIAN_GZIP)
  set(compressed)
  foreach(page IN ITEMS ${JULIAN_MAN_PAGE} ${PROJECT_BINARY_DIR}/debian/README.md
                        ${PROJECT_BINARY_DIR}/debian/changelog)
    add_custom_command(OUTPUT ${page}.gz
                       COMMAND ${JULIAN_GZIP} -9 -n -k -f ${page}
                       DEPENDS ${page} VERBATIM)
    list(APPEND compressed ${page}.gz)
  endforeach()
  configure_file(doc/changelog ${PROJECT_BINARY_DIR}/debian/changelog COPYONLY)
  add_custom_target(julian_compressed_papers ALL DEPENDS ${compressed})
  string(APPEND JULIAN_MAN_PAGE .gz)
else()
  message(STATUS "gzip not found: the manual page is installed uncompressed, and cpack -G DEB cannot run")
endif()
