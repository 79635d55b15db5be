# The release: every file that a user downloads, in one folder,
# build/release/dist (the `release` preset, JULIAN_RELEASE):
#
#   julian-demo_<version>_<arch>.deb    each Debian architecture of Linux
#   julian-demo-<version>-1.<cpu>.rpm   x86_64 and aarch64
#   julian-demo-<version>-win64.zip     Windows
#   julian-demo-<version>.html          the page, one file
#   julian-demo-<version>.tar.gz        the sources
#   SHA256SUMS                          the checksum of each
#
# Each platform's files come from a build folder of its own under this one,
# configured as a user's release build with that platform's toolchain and
# packed by CPack (cmake/JulianReleaseBuild.cmake); the builds run side by
# side, one compiler each (JULIAN_RELEASE_JOBS). This build's own program,
# an x86-64 one, is the one that the packaged programs' reports are compared
# with (tests/package/release.cmake). Every date in every file is the
# changelog's latest, or SOURCE_DATE_EPOCH's where that is set, so that the
# same commit makes the same bytes wherever and whenever it is built.
# Every build's tools: the packages of tests/packages.txt, those of every
# architecture among them, installed where missing as the developer presets
# install them (or the command that would, named).
find_program(JULIAN_BASH bash)
set(options --arch any)
if(NOT JULIAN_INSTALL_TEST_PACKAGES)
  list(APPEND options --no-install)
endif()
execute_process(COMMAND ${JULIAN_BASH} ${PROJECT_SOURCE_DIR}/tests/install_packages.sh ${options}
                RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The release needs every package of tests/packages.txt: ${said}")
endif()

# The release is the changelog's newest entry, whose date every file
# carries: its version must be the one that names the files.
file(STRINGS ${PROJECT_SOURCE_DIR}/doc/changelog newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^julian-demo \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog's newest entry (${newest}) is not of version ${PROJECT_VERSION}, "
                      "project()'s: a release is the changelog's newest entry")
endif()

set(JULIAN_RELEASE_JOBS 1 CACHE STRING "How many compilers each of the release's builds runs at once")
set(JULIAN_RELEASE_DIST ${PROJECT_BINARY_DIR}/dist)
set(version ${PROJECT_VERSION})

# The Debian architectures: the first three columns of each row of
# cmake/architectures.txt (name, GNU triple, qemu-user program).
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/architectures.txt rows REGEX "^[a-z0-9]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/architectures.txt)
set(JULIAN_RELEASE_ARCHITECTURES)
foreach(row IN LISTS rows)
  string(REGEX MATCHALL "[^ \t]+" columns "${row}")
  list(GET columns 0 arch)
  list(GET columns 1 triple)
  list(GET columns 2 qemu)
  list(APPEND JULIAN_RELEASE_ARCHITECTURES ${arch})
  set(JULIAN_RELEASE_TRIPLE_${arch} ${triple})
  set(JULIAN_RELEASE_QEMU_${arch} ${qemu})
endforeach()
# The architectures that an RPM package is made for besides, as Fedora and
# openSUSE name them: the PC and 64-bit ARM.
set(rpm_architectures amd64 arm64)

# julian_release_build(NAME GENERATORS generator... FILES file... [CMAKE_ARGS arg...]):
# the build folder NAME under this one, configured with the arguments, built,
# and packed by each CPack generator; FILES are what it leaves in it, for
# the release folder.
set(JULIAN_RELEASE_FILES)
set(JULIAN_RELEASE_BUILDS)
function(julian_release_build name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "GENERATORS;FILES;CMAKE_ARGS")
  set(build ${PROJECT_BINARY_DIR}/${name})
  # Lists pass to the script joined by "|", since ";" would split the
  # command's arguments.
  string(REPLACE ";" "|" generators "${arg_GENERATORS}")
  # The release is the project's: its Maintainer is the changelog's author,
  # whoever builds it and whatever DEBFULLNAME and DEBEMAIL say.
  string(REPLACE ";" "|" arguments "${arg_CMAKE_ARGS};-DJULIAN_DEBIAN_MAINTAINER=${JULIAN_RELEASE_AUTHOR}")
  list(TRANSFORM arg_FILES PREPEND ${build}/)
  add_custom_target(release_${name}
                    COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR} -D BUILD=${build}
                            -D GENERATOR=${CMAKE_GENERATOR} -D JOBS=${JULIAN_RELEASE_JOBS}
                            -D EPOCH=${JULIAN_RELEASE_EPOCH} -D "GENERATORS=${generators}"
                            -D "ARGUMENTS=${arguments}"
                            -P ${PROJECT_SOURCE_DIR}/cmake/JulianReleaseBuild.cmake
                    BYPRODUCTS ${arg_FILES}
                    COMMENT "The release's ${name} build"
                    VERBATIM)
  set(JULIAN_RELEASE_FILES ${JULIAN_RELEASE_FILES} ${arg_FILES} PARENT_SCOPE)
  set(JULIAN_RELEASE_BUILDS ${JULIAN_RELEASE_BUILDS} release_${name} PARENT_SCOPE)
endfunction()

foreach(arch IN LISTS JULIAN_RELEASE_ARCHITECTURES)
  set(generators DEB)
  set(files packages/julian-demo_${version}_${arch}.deb)
  set(cross)
  if(NOT JULIAN_RELEASE_QEMU_${arch} STREQUAL "-")
    set(cross -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/linux-cross.cmake -DJULIAN_DEBIAN_ARCH=${arch})
  endif()
  if(arch IN_LIST rpm_architectures)
    list(APPEND generators RPM)
    string(REGEX REPLACE "-.*" "" cpu ${JULIAN_RELEASE_TRIPLE_${arch}})
    list(APPEND files packages/julian-demo-${version}-1.${cpu}.rpm)
  endif()
  julian_release_build(${arch} GENERATORS ${generators} FILES ${files} CMAKE_ARGS ${cross})
endforeach()
julian_release_build(windows GENERATORS ZIP FILES packages/julian-demo-${version}-win64.zip
                     CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/x86_64-w64-mingw32.cmake)
# The page needs no CPack: its build makes the one file.
julian_release_build(web FILES julian-demo.html
                     CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/emscripten.cmake)
list(APPEND JULIAN_RELEASE_FILES ${JULIAN_SOURCE_ARCHIVE})

# The release folder, made afresh from the builds' files: each under its
# release name, and SHA256SUMS.
set(renamed)
foreach(file IN LISTS JULIAN_RELEASE_FILES)
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "julian-demo.html")
    set(name julian-demo-${version}.html)
  endif()
  list(APPEND renamed "${file}>${name}")
endforeach()
string(REPLACE ";" "|" renamed "${renamed}")
add_custom_target(release ALL
                  COMMAND ${CMAKE_COMMAND} -D DIST=${JULIAN_RELEASE_DIST} -D "FILES=${renamed}"
                          -P ${PROJECT_SOURCE_DIR}/cmake/JulianReleaseSums.cmake
                  COMMENT "The release's files, and SHA256SUMS, in ${JULIAN_RELEASE_DIST}"
                  VERBATIM)
add_dependencies(release ${JULIAN_RELEASE_BUILDS} package_source)

enable_testing()
include(${PROJECT_SOURCE_DIR}/tests/package/release.cmake)
