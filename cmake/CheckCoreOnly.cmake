cmake_minimum_required(VERSION 3.25)
# Fails when a program loads QtGui or QtWidgets, whether it links them itself
# or another library brings them in.
# Run as: cmake -DPROGRAM=<executable> -P CheckCoreOnly.cmake
file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES "${PROGRAM}"
  RESOLVED_DEPENDENCIES_VAR resolved
  UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(faults "")
foreach(library IN LISTS resolved unresolved)
  get_filename_component(name "${library}" NAME)
  if(name MATCHES "Qt[0-9]*(Gui|Widgets|OpenGL)")
    list(APPEND faults "${name}")
  endif()
endforeach()
if(faults)
  list(JOIN faults ", " text)
  message(FATAL_ERROR "${PROGRAM} must run on QtCore alone, but it loads ${text}")
endif()
