# The test packages: tests/install_packages.sh installs those of the list that
# are missing, as root where the machine has apt-get, unless
# JULIAN_INSTALL_TEST_PACKAGES is off here or false in the environment;
# otherwise it prints the command that installs them. A cross build for
# another Linux architecture adds the list's lines for its Debian
# architecture (its toolchain, the emulator, and for arm64 the arm64
# libraries that its tests link); the Windows and web builds check nothing
# here. On a machine without dpkg nothing is checked: the feature summary
# names what is missing. The variable named by installed_variable is set
# true when packages were installed.
function(julian_provide_test_packages list_file installed_variable)
  set(${installed_variable} FALSE PARENT_SCOPE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  set(options)
  # JULIAN_DEBIAN_ARCH names the architecture of a cross build for Linux
  # (cmake/linux-cross.cmake); this runs before its compilers are known.
  if(JULIAN_DEBIAN_ARCH)
    list(APPEND options --arch ${JULIAN_DEBIAN_ARCH})
  elseif(CMAKE_CROSSCOMPILING)
    return()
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
    message(FATAL_ERROR "${said}")
  elseif(status EQUAL 3)
    message(WARNING "${said}\nThe tests that need them are skipped.")
  elseif(said)
    message(STATUS "${said}")
  endif()
  if(status EQUAL 0 AND said)
    set(${installed_variable} TRUE PARENT_SCOPE)
  endif()
endfunction()
