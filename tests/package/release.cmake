# The release's files checked as their users use them, after the release
# build (`ctest --preset release`, cmake/JulianRelease.cmake): each is read
# from the release folder, and each program's report compared with this
# build's x86-64 program's. A script exits with 77 (skipped) when a tool it
# needs is missing, naming its package.
set(dist ${JULIAN_RELEASE_DIST})
set(version ${PROJECT_VERSION})
set(here ${PROJECT_SOURCE_DIR}/tests/package)
set(reference $<TARGET_FILE:julian-demo>)
find_file(JULIAN_LIBFAKETIME libfaketime.so.1
          PATHS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/faketime /usr/local/lib/faketime
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT JULIAN_LIBFAKETIME)
  set(JULIAN_LIBFAKETIME libfaketime.so.1-not-found)
endif()

function(julian_add_release_test name)
  add_test(NAME ${name} COMMAND ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS release)
endfunction()

julian_add_release_test(release_files ${here}/release_files_test.sh ${dist} ${version}
                        ${JULIAN_RELEASE_ARCHITECTURES})

# Each .deb, and each .rpm, on its architecture.
foreach(arch IN LISTS JULIAN_RELEASE_ARCHITECTURES)
  set(row ${arch} ${JULIAN_RELEASE_TRIPLE_${arch}} ${JULIAN_RELEASE_QEMU_${arch}} ${reference}
          ${JULIAN_LIBFAKETIME})
  julian_add_release_test(release_deb_${arch} ${here}/release_linux_test.sh
                          ${dist}/julian-demo_${version}_${arch}.deb ${row})
  if(arch IN_LIST rpm_architectures)
    string(REGEX REPLACE "-.*" "" cpu ${JULIAN_RELEASE_TRIPLE_${arch}})
    julian_add_release_test(release_rpm_${cpu} ${here}/release_linux_test.sh
                            ${dist}/julian-demo-${version}-1.${cpu}.rpm ${row})
  endif()
endforeach()

# The zip under Wine, in a Wine prefix of this build's own.
julian_add_release_test(release_zip ${here}/release_zip_test.sh ${dist}/julian-demo-${version}-win64.zip
                        ${reference} ${PROJECT_BINARY_DIR}/wine-prefix)

# The page in each engine that the page tests use, driven by the npm
# packages that the release's web build installed.
find_program(JULIAN_NODE node)
foreach(engine chromium firefox webkit)
  julian_add_release_test(release_page_${engine} ${JULIAN_NODE} ${here}/release_page_test.mjs ${engine}
                          ${dist}/julian-demo-${version}.html ${PROJECT_BINARY_DIR}/web/web/node_modules
                          ${reference} ${JULIAN_LIBFAKETIME})
endforeach()

# The source archive built and tested from its own unpacked tree, as a
# packager builds it (about 30 s on two cores).
julian_add_release_test(release_sources ${here}/release_build_test.sh ${dist}/julian-demo-${version}.tar.gz
                        ${CMAKE_CXX_COMPILER})
set_tests_properties(release_sources PROPERTIES TIMEOUT 600)
