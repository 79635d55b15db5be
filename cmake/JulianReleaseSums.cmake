# The release folder, made afresh (cmake/JulianRelease.cmake):
#
#   cmake -D DIST=<folder> -D "FILES=<built file>><name>|..." -P JulianReleaseSums.cmake
#
# copies each built file in under its name, and writes SHA256SUMS, one line
# per file in the order of their names, as sha256sum writes them, so that
# `sha256sum -c SHA256SUMS` in the folder checks them all.
string(REPLACE "|" ";" files "${FILES}")
file(REMOVE_RECURSE ${DIST})
file(MAKE_DIRECTORY ${DIST})
set(names)
foreach(entry IN LISTS files)
  string(REGEX MATCH "^(.*)>([^>]*)$" parts "${entry}")
  set(built ${CMAKE_MATCH_1})
  set(name ${CMAKE_MATCH_2})
  if(NOT EXISTS ${built})
    message(FATAL_ERROR "The release's file ${name} was not made: no ${built}")
  endif()
  file(COPY_FILE ${built} ${DIST}/${name})
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(sums)
foreach(name IN LISTS names)
  file(SHA256 ${DIST}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST}/SHA256SUMS "${sums}")
list(LENGTH names count)
message(STATUS "The release: ${count} files and SHA256SUMS in ${DIST}")
