# Built for another Linux architecture: the program under the emulator at
# instants past 2038, against the x86-64 program at the same instants. That
# program is built in JULIAN_REFERENCE_BUILD, which the presets' cross builds
# share (cmake/JulianReferenceBuild.cmake).
set(JULIAN_REFERENCE_BUILD ${PROJECT_BINARY_DIR}/x86-64 CACHE PATH
    "The native build folder whose program the emulated program's report is compared with")
add_custom_target(reference_program ALL
                  COMMAND ${CMAKE_COMMAND} -D SOURCE=${PROJECT_SOURCE_DIR} -D BUILD=${JULIAN_REFERENCE_BUILD}
                          -D GENERATOR=${CMAKE_GENERATOR}
                          -P ${PROJECT_SOURCE_DIR}/cmake/JulianReferenceBuild.cmake
                  USES_TERMINAL VERBATIM)
# The build machine's libfaketime, which the emulator loads.
find_file(JULIAN_LIBFAKETIME libfaketime.so.1
          PATHS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/faketime /usr/local/lib/faketime
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
add_feature_info(libfaketime JULIAN_LIBFAKETIME
                 "the program's report at instants past 2038 under the emulator (Debian package faketime)")
julian_add_script_test(emulated_dates report/emulated_dates_test.sh ${JULIAN_REFERENCE_BUILD}/julian-demo
                       $<TARGET_FILE:julian-demo> ${JULIAN_LIBFAKETIME} ${CMAKE_CROSSCOMPILING_EMULATOR})
