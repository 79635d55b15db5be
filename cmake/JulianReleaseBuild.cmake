# One build of the release (cmake/JulianRelease.cmake), run as
#
#   cmake -D SOURCE=<source> -D BUILD=<folder> -D GENERATOR=<generator> -D JOBS=<n>
#         -D EPOCH=<seconds> -D "GENERATORS=DEB|RPM" -D "ARGUMENTS=-D...|-D..."
#         -P JulianReleaseBuild.cmake
#
# configures BUILD as a user's release build (no tests) with the ARGUMENTS
# (a toolchain, an architecture), builds it, and packs it with each CPack
# generator into BUILD/packages, made afresh. A folder configured before is
# only brought up to date.
string(REPLACE "|" ";" generators "${GENERATORS}")
string(REPLACE "|" ";" arguments "${ARGUMENTS}")

# Every date in the packages is the release's, CPack's own strip of a
# Windows program too (which writes the time into the .exe), unless the
# environment says otherwise.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()

if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR}
                          -D CMAKE_BUILD_TYPE=Release -D BUILD_TESTING=OFF
                          -D JULIAN_INSTALL_TEST_PACKAGES=OFF ${arguments}
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --parallel ${JOBS} COMMAND_ERROR_IS_FATAL ANY)

# CPack writes the members of a .deb's ar archive with the modes that the
# umask gives: the release's is the usual one, whatever the builder's.
file(REMOVE_RECURSE ${BUILD}/packages)
foreach(generator IN LISTS generators)
  execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" umask
                          cpack -G ${generator} --config ${BUILD}/CPackConfig.cmake -B ${BUILD}/packages
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
