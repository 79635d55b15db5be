# Builds the x86-64 program that a cross build's program is compared with:
#   cmake -D SOURCE=<source> -D BUILD=<folder> -D GENERATOR=<generator> -P JulianReferenceBuild.cmake
# A folder configured before is only brought up to date (the developer
# presets' cross builds share build/dev, which CI has built already); a new
# one is configured as a plain release build.
if(NOT EXISTS ${BUILD}/CMakeCache.txt)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR}
                          -D CMAKE_BUILD_TYPE=Release
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target julian-demo COMMAND_ERROR_IS_FATAL ANY)
