# The uninstall target's script: removes what the record (installed.txt in
# the build folder, which cmake/JulianUninstall.cmake describes) names, the
# files first, then each folder that an install made, deepest first, when it
# is empty. A folder that holds anything else stays. The record goes once
# everything it names is gone, so that after a failure (a file that only
# root may remove) the uninstall can be run again.
#
#   cmake -D record=<build>/installed.txt -P cmake/Uninstall.cmake
if(NOT EXISTS "${record}")
  message(STATUS "Nothing to uninstall: ${record} does not exist (no install from this build folder since the last uninstall)")
  return()
endif()
file(STRINGS "${record}" entries)
set(files ${entries})
list(FILTER files INCLUDE REGEX "^file ")
list(TRANSFORM files REPLACE "^file " "")
set(folders ${entries})
list(FILTER folders INCLUDE REGEX "^folder ")
list(TRANSFORM folders REPLACE "^folder " "")
# A folder sorts after the folders above it, being longer with the same start.
list(SORT folders ORDER DESCENDING)

set(failed)
foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
    if(EXISTS "${file}" OR IS_SYMLINK "${file}")
      list(APPEND failed "${file}")
    endif()
  endif()
endforeach()
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(GLOB left LIST_DIRECTORIES true "${folder}/*")
    if(left)
      message(STATUS "Keeping, as it holds other files: ${folder}")
    else()
      message(STATUS "Removing: ${folder}")
      file(REMOVE_RECURSE "${folder}")
      if(EXISTS "${folder}")
        list(APPEND failed "${folder}")
      endif()
    endif()
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " failed)
  message(FATAL_ERROR "Could not remove (as the user who installed them, try again):\n  ${failed}")
endif()
file(REMOVE "${record}")
