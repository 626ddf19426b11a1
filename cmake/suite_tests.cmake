# Run after a test program links: lists its tests and writes OUT, one CTest test per suite, named
# PREFIX.Suite and run as PROGRAM --gtest_filter=Suite.*. A value-parameterised suite
# ("Instance/Suite") is a sweep over a table of cases, minutes in all under the sanitizers, so it
# keeps one test per case, PREFIX.Instance/Suite.Case/N, and the cases spread over the cores.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status})")
endif()

set(tests "")
set(suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite MATCHES "/")
      string(APPEND tests "add_test([=[${PREFIX}.${suite}]=] ${PROGRAM} [=[--gtest_filter=${suite}.*]=])\n")
    endif()
  elseif(suite MATCHES "/" AND line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)")
    set(name ${suite}.${CMAKE_MATCH_1})
    string(APPEND tests "add_test([=[${PREFIX}.${name}]=] ${PROGRAM} [=[--gtest_filter=${name}]=])\n")
  endif()
endforeach()
file(WRITE ${OUT} "${tests}")
