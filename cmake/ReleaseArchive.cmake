# The release archive, julian-demo-<version>.tar.gz, as the `package_source`
# target runs it:
#
#   cmake -D SOURCE=<checkout> -D NAME=julian-demo-<version> -D EPOCH=<seconds>
#         -D ARCHIVE=<file> -P ReleaseArchive.cmake
#
# It holds exactly the files git tracks, under NAME/, sorted, owned by root,
# dated at EPOCH (the changelog's latest entry), or at SOURCE_DATE_EPOCH
# where the environment of the build sets it, so the
# same sources make the same bytes on any machine: whatever else lies in the
# source folder (build folders, an editor's files) stays out.
foreach(parameter IN ITEMS SOURCE NAME EPOCH ARCHIVE)
  if(NOT DEFINED ${parameter})
    message(FATAL_ERROR "ReleaseArchive.cmake needs -D ${parameter}=...")
  endif()
endforeach()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(EPOCH $ENV{SOURCE_DATE_EPOCH})
endif()

find_program(git git)
execute_process(COMMAND ${git} -C ${SOURCE} rev-parse --show-prefix
                RESULT_VARIABLE status OUTPUT_VARIABLE prefix ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT git OR NOT status EQUAL 0 OR NOT prefix STREQUAL "")
  message(FATAL_ERROR "The release archive is made from a git checkout of julian-demo, "
                      "whose tracked files it holds; ${SOURCE} is none.")
endif()
execute_process(COMMAND ${git} -C ${SOURCE} status --porcelain --untracked-files=no
                OUTPUT_VARIABLE changed)
if(changed)
  message(WARNING "The working tree differs from its commit: the archive holds the files as they stand.")
endif()

# Written beside its place and then moved, so that a failed run leaves no
# half-made archive under the release's name.
execute_process(COMMAND ${git} -C ${SOURCE} ls-files -z
                COMMAND tar --create --file=- --directory=${SOURCE} --null --files-from=-
                            --format=gnu --owner=0 --group=0 --numeric-owner
                            --mtime=@${EPOCH} --mode=u+w,go-w,a+rX
                            --transform=s,^,${NAME}/,
                COMMAND gzip -9 -n
                OUTPUT_FILE ${ARCHIVE}.part
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${ARCHIVE}.part ${ARCHIVE})
