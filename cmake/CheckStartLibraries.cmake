cmake_minimum_required(VERSION 3.25)
# Fails when the window program names zlib among the libraries it needs
# itself. A library the program needs comes before Qt's own dependencies in
# the dynamic linker's search order, and every start, with a game or
# without, pays for looking in it first; zlib is loaded at the first
# unpacking instead (src/gamefiles/ZlibCalls.h).
# Run as: cmake -DPROGRAM=<executable> -DOBJDUMP=<objdump> -P CheckStartLibraries.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${PROGRAM}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no library it needs: not a program linked as expected")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "libz\\.")
    message(FATAL_ERROR "${PROGRAM} needs zlib itself (${entry}); every start would pay for it")
  endif()
endforeach()
