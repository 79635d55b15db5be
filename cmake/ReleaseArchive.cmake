# Run by CPack once `package_source` has made its archive: the release
# archive written again as a release wants it. CPack's own would hold
# whatever lies in the source folder (build folders too), in the order the
# file system lists it, owned by whoever made it; this one holds exactly the
# files git tracks, under julian-demo-<version>/, sorted, owned by root,
# dated at the release (SOURCE_DATE_EPOCH, cmake/DebianFiles.cmake), so the
# same sources make the same bytes on any machine.
if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  return()
endif()
set(source ${CPACK_JULIAN_SOURCE_DIR})
set(name ${CPACK_SOURCE_PACKAGE_FILE_NAME})
list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.tar\\.gz$")

find_program(git git)
execute_process(COMMAND ${git} -C ${source} rev-parse --show-prefix
                RESULT_VARIABLE status OUTPUT_VARIABLE prefix ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT git OR NOT status EQUAL 0 OR NOT prefix STREQUAL "")
  message(FATAL_ERROR "The release archive is made from a git checkout of julian-demo, "
                      "whose tracked files it holds; ${source} is none.")
endif()
execute_process(COMMAND ${git} -C ${source} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changed)
if(changed)
  message(WARNING "The working tree differs from its commit: the archive holds the files as they stand.")
endif()

execute_process(COMMAND ${git} -C ${source} ls-files -z
                COMMAND tar --create --file=- --directory=${source} --null --files-from=-
                            --format=gnu --owner=0 --group=0 --numeric-owner
                            --mtime=@$ENV{SOURCE_DATE_EPOCH} --mode=u+w,go-w,a+rX
                            --transform=s,^,${name}/,
                COMMAND gzip -9 -n
                OUTPUT_FILE ${CPACK_PACKAGE_FILES}
                COMMAND_ERROR_IS_FATAL ANY)
