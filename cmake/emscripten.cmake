# Building for a web page with Debian's emscripten (package emscripten): the
# program as WebAssembly, with its JavaScript glue, for the page in web/ and
# for node. Debian's own toolchain file does the compiler's part; this one
# adds what Debian's emcc needs on this system and what the program needs of
# the runtime. (emcmake would pass node a flag that node 20 rejects, so the
# presets name this file instead.)
set(JULIAN_EMSCRIPTEN /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${JULIAN_EMSCRIPTEN})
  message(FATAL_ERROR "The web build needs Debian's emscripten: sudo apt-get install emscripten")
endif()

# CTest runs every program of this build under node, the unit tests too.
# The glue would load a program's wasm with node's fetch, which takes no
# file path: without fetch it reads the file.
find_program(JULIAN_NODE node)
if(NOT JULIAN_NODE)
  message(FATAL_ERROR "The web build needs node: sudo apt-get install nodejs")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${JULIAN_NODE} --no-experimental-fetch)

include(${JULIAN_EMSCRIPTEN})

# emcc runs its JavaScript optimiser under the system's node, which does not
# look in Debian's folder of node modules (where acorn is); every link gets
# it on the path, and so does this configure run.
set(JULIAN_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${JULIAN_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${JULIAN_NODE_PATH})

# A fatal error is a C++ exception that the run catches: emscripten leaves
# exceptions off unless both the compiler and the linker are told.
set(CMAKE_CXX_FLAGS_INIT -fexceptions)
set(CMAKE_EXE_LINKER_FLAGS_INIT -fexceptions)
