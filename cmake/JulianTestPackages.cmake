# The test packages: those of tests/packages.txt that are not installed are
# installed here, when JULIAN_INSTALL_TEST_PACKAGES is on, the configure step
# runs as root and the machine has apt-get; otherwise one line gives the
# command that installs them. On a machine without dpkg nothing is checked:
# the feature summary names what is missing.
function(julian_provide_test_packages list_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list_file})
  file(STRINGS ${list_file} packages REGEX "^[a-z0-9]")
  find_program(JULIAN_DPKG_QUERY dpkg-query)
  if(NOT JULIAN_DPKG_QUERY OR CMAKE_CROSSCOMPILING)
    return()
  endif()

  # "name installed" for each package that dpkg has installed.
  execute_process(COMMAND ${JULIAN_DPKG_QUERY} -W "-f=\${Package} \${db:Status-Status}\\n"
                          ${packages}
                  OUTPUT_VARIABLE status ERROR_QUIET)
  string(REGEX MATCHALL "[^\n ]+ installed" installed "${status}")
  list(TRANSFORM installed REPLACE " installed$" "")
  set(missing)
  foreach(package IN LISTS packages)
    if(NOT package IN_LIST installed)
      list(APPEND missing ${package})
    endif()
  endforeach()
  if(NOT missing)
    return()
  endif()
  list(JOIN missing " " missing_text)

  find_program(JULIAN_APT_GET apt-get)
  execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT JULIAN_INSTALL_TEST_PACKAGES OR NOT JULIAN_APT_GET OR NOT user STREQUAL "0")
    message(STATUS "Test packages missing; to install them: "
                   "sudo apt-get install --no-install-recommends ${missing_text}")
    return()
  endif()

  message(STATUS "Installing the missing test packages: ${missing_text}")
  set(install ${CMAKE_COMMAND} -E env DEBIAN_FRONTEND=noninteractive ${JULIAN_APT_GET} install
              -y -qq --no-install-recommends ${missing})
  # apt-get's own words are shown only when it fails.
  execute_process(COMMAND ${install} RESULT_VARIABLE failed OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(failed)
    # The package lists may be out of date, or never fetched on this machine.
    execute_process(COMMAND ${JULIAN_APT_GET} update -qq OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${install} RESULT_VARIABLE failed OUTPUT_VARIABLE said
                    ERROR_VARIABLE said)
  endif()
  if(failed)
    message(WARNING "apt-get could not install the test packages (${missing_text}); "
                    "the tests that need them are skipped. apt-get said:\n${said}")
  endif()
endfunction()
