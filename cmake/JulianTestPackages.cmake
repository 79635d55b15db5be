# The test packages: tests/install_packages.sh installs those of the list that
# are missing, as root where the machine has apt-get, unless
# JULIAN_INSTALL_TEST_PACKAGES is off here or false in the environment;
# otherwise it prints the command that installs them. The AArch64 build
# adds the arm64 libraries that its tests link; the other cross builds check
# nothing here. On a machine without dpkg nothing is checked: the feature
# summary names what is missing.
function(julian_provide_test_packages list_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  set(options)
  if(CMAKE_CROSSCOMPILING)
    if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64"))
      return()
    endif()
    list(APPEND options --arm64)
  endif()
  if(NOT JULIAN_INSTALL_TEST_PACKAGES)
    list(APPEND options --no-install)
  endif()
  find_program(JULIAN_BASH bash)
  if(NOT JULIAN_BASH)
    return()
  endif()
  get_filename_component(list_folder ${list_file} DIRECTORY)
  execute_process(COMMAND ${JULIAN_BASH} ${list_folder}/install_packages.sh ${options}
                  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 2)
    message(WARNING "${said}\nThe tests that need them are skipped.")
  elseif(said)
    message(STATUS "${said}")
  endif()
endfunction()
