# Uninstalling: `cmake --build <build> --target uninstall` removes what the
# installs from that build folder put in place, the files and the folders
# they made, and nothing else. A folder that was there before an install
# stays, empty or not: an empty ~/.local/bin on PATH is how many users make
# ready for the tools they install.
#
# CMake's own install_manifest.txt cannot serve: it names the files without
# DESTDIR, no folder at all, and each run of the install script (cpack's
# too, into its staging folder) writes it afresh. So the install script
# keeps a record of its own, installed.txt in the build folder, one path a
# line, "file PATH" or "folder PATH", adding to what earlier installs
# recorded: an install that finds its folders made by the one before still
# leaves them to the uninstall. Removing cpack's staged copies as well does
# no harm.

# julian_install_folders(FOLDER...): the folders, under the install prefix
# unless absolute, that the project's install rules write into. Called
# before those rules; the install then records which of these folders, and
# which of the folders above them, it had to make. A file installed anywhere
# else stops the install, naming it, so that the list stays whole.
function(julian_install_folders)
  set(record ${PROJECT_BINARY_DIR}/installed.txt)
  install(CODE "set(julian_install_folders [[${ARGN}]])\nset(julian_install_record [[${record}]])")
  install(CODE [[
    set(julian_written_folders)
    set(julian_made_folders)
    foreach(folder IN LISTS julian_install_folders)
      if(NOT IS_ABSOLUTE "${folder}")
        set(folder "${CMAKE_INSTALL_PREFIX}/${folder}")
      endif()
      cmake_path(NORMAL_PATH folder)
      string(REGEX REPLACE "(.)/$" "\\1" folder "$ENV{DESTDIR}${folder}")
      list(APPEND julian_written_folders "${folder}")
      # The folder and those above it that do not exist yet.
      while(NOT EXISTS "${folder}")
        list(APPEND julian_made_folders "${folder}")
        cmake_path(GET folder PARENT_PATH folder)
      endwhile()
    endforeach()
  ]])
  cmake_language(DEFER CALL julian_record_install)
  add_custom_target(uninstall
                    COMMAND ${CMAKE_COMMAND} -D record=${record}
                            -P ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
                    COMMENT "Removing what the installs from ${PROJECT_BINARY_DIR} put in place"
                    VERBATIM)
endfunction()

# The install script's last step, after every install rule of the project:
# the files it wrote, and the folders it made, added to the record.
function(julian_record_install)
  install(CODE [[
    # Of what earlier installs recorded, what is still there: so that the
    # staging folders of cpack runs long gone do not pile up.
    set(julian_entries)
    if(EXISTS "${julian_install_record}")
      file(STRINGS "${julian_install_record}" julian_recorded)
      foreach(entry IN LISTS julian_recorded)
        string(REGEX REPLACE "^[a-z]+ " "" path "${entry}")
        if(EXISTS "${path}" OR IS_SYMLINK "${path}")
          list(APPEND julian_entries "${entry}")
        endif()
      endforeach()
    endif()
    foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
      set(file "$ENV{DESTDIR}${file}")
      cmake_path(NORMAL_PATH file)
      cmake_path(GET file PARENT_PATH parent)
      # The install script runs under CMake's oldest policies: no IN_LIST.
      list(FIND julian_written_folders "${parent}" known)
      if(known EQUAL -1)
        message(FATAL_ERROR "${file} is installed to a folder that julian_install_folders() "
                            "does not name, so the uninstall could not tell whether to remove it")
      endif()
      list(APPEND julian_entries "file ${file}")
    endforeach()
    list(TRANSFORM julian_made_folders PREPEND "folder ")
    list(APPEND julian_entries ${julian_made_folders})
    list(REMOVE_DUPLICATES julian_entries)
    list(JOIN julian_entries "\n" julian_entries)
    file(WRITE "${julian_install_record}" "${julian_entries}\n")
  ]])
endfunction()
