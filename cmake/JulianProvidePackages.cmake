# The developer presets' first step (CMAKE_PROJECT_TOP_LEVEL_INCLUDES): it
# runs after the toolchain file and before any compiler is looked for, so
# that on a fresh machine a cross build's toolchain and emulator come with
# the test packages, then the build finds them. A build without its tests
# (the fuzz preset) needs none of them.
if(DEFINED BUILD_TESTING AND NOT BUILD_TESTING)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/JulianTestPackages.cmake)
julian_provide_test_packages(${CMAKE_CURRENT_LIST_DIR}/../tests/packages.txt installed)
# The toolchain file chose the C library that a cross build's tests run on
# from what was installed when it was read; where Debian's packages of the
# architecture were installed just now, it chooses again, before anything
# has taken its choice.
if(installed AND JULIAN_DEBIAN_ARCH)
  include(${CMAKE_TOOLCHAIN_FILE})
endif()
