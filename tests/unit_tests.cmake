# The unit tests of each layer, and the long sweeps beside them. The tests
# of a layer's platform files are the build's platform's.
if(WIN32)
  set(frame_platform_tests windows/output_test.cpp)
  set(report_platform_tests)
else()
  set(frame_platform_tests frame/exit_posix_test.cpp frame/output_posix_test.cpp)
  set(report_platform_tests report/clock_posix_test.cpp)
endif()
julian_add_unit_tests(frame_tests frame/exit_test.cpp ${frame_platform_tests})
julian_add_unit_tests(calendar_tests calendar/conversions_test.cpp calendar/item_reader_test.cpp
                      calendar/tables_test.cpp)
# Every day of the years 1000 to 9999 through both conversions: a few seconds
# in the software wide format, so run by the `exhaustive` test preset.
julian_add_sweep(calendar_every_day calendar/every_day_test.cpp GTest::gtest_main)
if(TARGET calendar_every_day)
  julian_emulated_test_build(calendar_every_day)
endif()
julian_add_unit_tests(console_tests console/text_screen_test.cpp)
julian_add_unit_tests(report_tests report/run_test.cpp report/terminal_choices_test.cpp
                      ${report_platform_tests})
julian_add_unit_tests(values_tests values/text_test.cpp values/wide_integer_test.cpp
                      values/wide_test.cpp)

# The software wide format against the hardware and against MPFR. The same
# cases two hundred times over, on all cores, make the `exhaustive` sweep.
# Where the target's MPFR is not to be had, the comparisons with it are not
# listed at all.
# The software form's comparisons take MPFR as their second judge where it
# is to be had.
function(julian_soft_wide_oracle target)
  if(MPFR_FOUND)
    target_link_libraries(${target} PRIVATE PkgConfig::MPFR)
    target_compile_definitions(${target} PRIVATE JULIAN_TEST_WITH_MPFR=1)
  endif()
endfunction()
set(filter)
if(NOT JULIAN_TARGET_LIBRARIES)
  set(filter FILTER -*SoftAgainstMpfr*)
endif()
julian_add_unit_tests(soft_wide_tests ${filter} values/soft_wide_test.cpp)
julian_soft_wide_oracle(soft_wide_tests)
if(JULIAN_EXHAUSTIVE_TESTS)
  add_test(NAME soft_wide_sweep COMMAND soft_wide_tests)
  set_tests_properties(soft_wide_sweep PROPERTIES LABELS exhaustive TIMEOUT 3600
                       ENVIRONMENT JULIAN_WIDE_CASES=200000000)
endif()

# The same comparisons with the software form's 128-bit integers worked in
# portable code, as on the 32-bit targets, whose compilers have none: where
# the library has the compiler's own (JULIAN_WIDE_INTEGER), this build has
# the x87 and MPFR to hold the portable form against. The library's parts
# are linked with a portable copy of the software form's arithmetic in
# place of its own, and all its cases run as one test. The emulated 64-bit
# builds leave it to the x86-64 ones; their 32-bit peers use the form itself.
if(JULIAN_WIDE_INTEGER STREQUAL "compiler" AND NOT JULIAN_DEBIAN_ARCH)
  add_executable(soft_wide_portable_integer_tests values/soft_wide_test.cpp
                 ${PROJECT_SOURCE_DIR}/src/values/soft_wide.cpp)
  target_link_libraries(soft_wide_portable_integer_tests PRIVATE julian_core_objects GTest::gtest_main)
  target_include_directories(soft_wide_portable_integer_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(soft_wide_portable_integer_tests PRIVATE JULIAN_PORTABLE_WIDE_INTEGER=1)
  julian_soft_wide_oracle(soft_wide_portable_integer_tests)
  julian_target_defaults(soft_wide_portable_integer_tests)
  add_test(NAME soft_wide_portable_integer COMMAND soft_wide_portable_integer_tests)
endif()

# Number text and text to number, against MPFR as the independent oracle.
if(MPFR_FOUND)
  julian_add_unit_tests(number_oracle_tests values/number_text_test.cpp
                        values/text_to_number_test.cpp)
  target_link_libraries(number_oracle_tests PRIVATE PkgConfig::MPFR)

  # Every finite real's text against the oracle, on all cores: a long sweep,
  # run by the `exhaustive` test preset and not by the default one.
  julian_add_sweep(number_text_every_real values/number_text_exhaustive_test.cpp PkgConfig::MPFR)
else()
  julian_add_skipped_test(number_oracle libmpfr-dev)
endif()

# The PC's palette, and the web page's terminal theme read from its script in
# the sources.
if(NOT CMAKE_CROSSCOMPILING)
  julian_add_unit_tests(palette_tests console/palette_test.cpp)
  target_compile_definitions(palette_tests PRIVATE
                             JULIAN_PAGE_SCRIPT="${PROJECT_SOURCE_DIR}/web/page.js")
endif()

if(VTERM_FOUND)
  julian_add_unit_tests(terminal_display_tests console/terminal_display_test.cpp)
  target_link_libraries(terminal_display_tests PRIVATE PkgConfig::VTERM)
else()
  julian_add_skipped_test(terminal_display libvterm-dev)
endif()
