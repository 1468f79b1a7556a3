# cmake -DBINARY=<program> -DFORBIDDEN=<regex> -P CheckNotLinked.cmake
# Fails when the program loads a shared library whose name matches the regex.
execute_process(COMMAND readelf -d "${BINARY}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the dynamic section of ${BINARY}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
  if(entry MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${BINARY} loads a library it does not use: ${entry}")
  endif()
endforeach()
