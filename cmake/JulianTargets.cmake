include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

# Debian's usual hardening, where the C library is glibc: a guard in the
# stack frames that hold arrays, and the checked forms of the C library's
# copies where the compiler knows the sizes (which needs optimisation).
# Programs are position-independent already, as the compiler makes them.
# -DJULIAN_HARDENING=OFF builds without, to measure what it costs.
set(hardening_default OFF)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(hardening_default ON)
endif()
option(JULIAN_HARDENING "Debian's usual hardening (stack protector, _FORTIFY_SOURCE)" ${hardening_default})

# The settings every target of the project gets.
function(julian_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # The clock read as 64-bit time where the C library also has the 32-bit
  # kind (glibc on i386 and armhf: 32 bits end in January 2038), which glibc
  # gives only with 64-bit file offsets; on 64-bit targets both are 64 bits
  # already and nothing changes. PUBLIC, since a library's headers show
  # time_t: whatever includes them must see the same one.
  if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    target_compile_definitions(${target} PUBLIC _TIME_BITS=64 _FILE_OFFSET_BITS=64)
  endif()
  if(JULIAN_HARDENING)
    target_compile_options(${target} PRIVATE -fstack-protector-strong)
    target_compile_definitions(${target} PRIVATE
                               $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endfunction()

# The sanitizers apply to the whole build, the library and everything linking it.
if(JULIAN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# How a program built from the library is linked. Start-up is the program's
# whole cost: the C++ runtime goes into the binary, while the C library stays
# shared so that date-faking tools still reach its clock. Of the runtime only
# what the program calls is kept (every function and object in a section of
# its own, the unused ones dropped), and no library is loaded that no symbol
# needs: a smaller image is fewer pages to map, relocate and fault in at every
# start. Each linker option is used only where this linker takes it.
check_linker_flag(CXX -Wl,--gc-sections JULIAN_LINKER_GC_SECTIONS)
check_linker_flag(CXX -Wl,--as-needed JULIAN_LINKER_AS_NEEDED)
# Relocations made read-only once they are done, as Debian's hardening asks:
# most of Debian's compilers link so by default, its MIPS ones do not.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  check_linker_flag(CXX -Wl,-z,relro JULIAN_LINKER_RELRO)
endif()

# The runtime's verbose terminate handler brings its demangler along: a third
# of the program's code and dozens of relocations that every start pays for.
# Where the runtime has that handler and the linker can put another in its
# place, the program's one-line handler (src/frame/terminate.cpp) takes it:
# in a linked-in runtime by wrapping the runtime's calls to it; in the shared
# one, which reaches its default handler by name, by exporting the program's
# under that name (the demangler is loaded then anyway, but an uncaught
# exception still ends in the program's one line).
set(terminate_handler _ZN9__gnu_cxx27__verbose_terminate_handlerEv)
if(JULIAN_STATIC_RUNTIME)
  set(JULIAN_TERMINATE_LINK -Wl,--wrap=${terminate_handler})
  set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ ${JULIAN_TERMINATE_LINK})
  set(replaces JULIAN_WRAPS_TERMINATE_HANDLER)
else()
  set(JULIAN_TERMINATE_LINK -Wl,--defsym=${terminate_handler}=__wrap_${terminate_handler}
                            -Wl,--export-dynamic-symbol=${terminate_handler})
  set(CMAKE_REQUIRED_LINK_OPTIONS ${JULIAN_TERMINATE_LINK})
  set(replaces JULIAN_EXPORTS_TERMINATE_HANDLER)
endif()
check_cxx_source_compiles("
  #include <cstdlib>
  #include <exception>
  namespace __gnu_cxx { void __verbose_terminate_handler(); }
  extern \"C\" void __wrap__ZN9__gnu_cxx27__verbose_terminate_handlerEv() { std::abort(); }
  int main() { std::set_terminate(__gnu_cxx::__verbose_terminate_handler); }"
  ${replaces})
set(JULIAN_REPLACES_TERMINATE_HANDLER ${${replaces}})
unset(CMAKE_REQUIRED_LINK_OPTIONS)
add_library(julian_terminate_handler OBJECT ${PROJECT_SOURCE_DIR}/src/frame/terminate.cpp)
target_include_directories(julian_terminate_handler PRIVATE ${PROJECT_SOURCE_DIR}/src)
julian_target_defaults(julian_terminate_handler)

# JULIAN_STATIC_RUNTIME OFF is a distribution's choice: the program then
# loads the system's libstdc++ and libgcc and pays for it at every start
# (bench/README.md has the figures).
function(julian_link_as_program target)
  # In a web page the program is a module that the page starts afresh for
  # each run (JulianDemo(settings) gives a promise of the instance): the
  # page hands it the wasm's bytes, and is told the exit status (onExit),
  # which only a runtime that exits reports. No file system, and no code made
  # at run time, which the page's security policy forbids.
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sMODULARIZE=1 -sEXPORT_NAME=JulianDemo
                        -sENVIRONMENT=web,node -sEXIT_RUNTIME=1 -sFILESYSTEM=0
                        -sDYNAMIC_EXECUTION=0)
    return()
  endif()
  if(JULIAN_STATIC_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    # On Windows nothing of the toolchain's is there to load: the threads
    # library goes in as well, and the .exe runs alone.
    if(WIN32)
      target_link_options(${target} PRIVATE -static)
    endif()
  endif()
  if(JULIAN_LINKER_GC_SECTIONS)
    target_link_options(${target} PRIVATE -Wl,--gc-sections)
  endif()
  if(JULIAN_LINKER_AS_NEEDED)
    target_link_options(${target} PRIVATE -Wl,--as-needed)
  endif()
  if(JULIAN_LINKER_RELRO)
    target_link_options(${target} PRIVATE -Wl,-z,relro)
  endif()
  if(JULIAN_REPLACES_TERMINATE_HANDLER)
    target_link_libraries(${target} PRIVATE julian_terminate_handler)
    target_link_options(${target} PRIVATE ${JULIAN_TERMINATE_LINK})
  endif()
endfunction()
