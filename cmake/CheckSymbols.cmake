# cmake -DBINARY=<program> -DPATTERN=<extended regex> [-DEXPECT=present] -P CheckSymbols.cmake
# Fails when a symbol of the program (demangled, as nm -C lists them) matches the regex; with
# EXPECT=present, fails when none does, which shows the check can see what it looks for.
execute_process(COMMAND nm -C "${BINARY}" COMMAND grep -E "${PATTERN}"
                OUTPUT_VARIABLE found ERROR_VARIABLE problem RESULTS_VARIABLE statuses)
list(GET statuses 0 listed)
list(GET statuses 1 matched)
if(NOT listed EQUAL 0 OR matched GREATER 1)
  message(FATAL_ERROR "cannot list the symbols of ${BINARY}: ${problem}")
endif()
if(EXPECT STREQUAL "present")
  if(NOT matched EQUAL 0)
    message(FATAL_ERROR "${BINARY} has no symbol matching ${PATTERN}")
  endif()
elseif(matched EQUAL 0)
  string(REGEX REPLACE "\n$" "" found "${found}")
  string(REPLACE "\n" ";" found "${found}")
  list(LENGTH found count)
  list(SUBLIST found 0 10 shown)
  list(JOIN shown "\n  " shown)
  message(FATAL_ERROR "${BINARY} holds ${count} symbols matching ${PATTERN}, among them:\n  ${shown}")
endif()
