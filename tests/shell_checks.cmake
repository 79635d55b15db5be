# The built program itself on this machine: its linkage, and whole runs on a
# terminal, and the scripts that the tests share. A cross-built program runs
# only under the emulator, which these scripts do not use.
julian_add_script_test(lean_binary report/lean_binary_test.sh $<TARGET_FILE:julian-demo>)
julian_add_script_test(end_to_end report/end_to_end_test.sh $<TARGET_FILE:julian-demo>)
julian_add_script_test(memcheck report/memcheck_test.sh $<TARGET_FILE:julian-demo>
                       $<TARGET_FILE:julian-demo-faults>)
# Whole runs on terminals of every size, and in every environment.
julian_add_script_test(terminal_sizes report/terminal_sizes_test.sh $<TARGET_FILE:julian-demo>
                       $<TARGET_FILE:julian-demo-model>)
julian_add_script_test(environments report/environments_test.sh $<TARGET_FILE:julian-demo>
                       $<TARGET_FILE:julian-demo-faults>)
# TERM=dumb, NO_COLOR and COLORTERM on a terminal, and one that shrinks
# while the picture is on its way.
julian_add_script_test(terminal_variables report/terminal_variables_test.sh $<TARGET_FILE:julian-demo>)
# What the test packages' installer finds missing, and when it installs.
julian_add_script_test(install_packages install_packages_test.sh)
# The check layer that the scripts above share: its lines and its statuses.
julian_add_script_test(check_layer checks_test.sh)

# The sanitizers' runtime brings libraries of its own (libm among them), and
# the linkage checked is the one with the C++ runtime linked in: the release
# program's.
if(JULIAN_SANITIZE OR NOT JULIAN_STATIC_RUNTIME)
  set_tests_properties(lean_binary PROPERTIES DISABLED TRUE)
endif()

# Every list of the Debian architectures against their table
# (cmake/architectures.txt): the cross presets, the packages, CI, the docs.
find_program(JULIAN_python3 python3)
if(JULIAN_python3)
  add_test(NAME architectures COMMAND ${JULIAN_python3} ${CMAKE_CURRENT_SOURCE_DIR}/architectures_test.py)
else()
  add_test(NAME architectures COMMAND sh -c "echo 'skipped: install the Debian package python3'; exit 77")
  set_tests_properties(architectures PROPERTIES SKIP_RETURN_CODE 77)
endif()
