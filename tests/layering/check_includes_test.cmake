# Runs the include check on ./program, a folder with two wrong includes, under several
# allowed lists: each must fail exactly on the files and lines it does not allow.
set(check ${CMAKE_CURRENT_LIST_DIR}/../../cmake/check_includes.cmake)
set(folder ${CMAKE_CURRENT_LIST_DIR}/program)
set(judged common,paint,hardware,program,recorders,doubles)

# allowed list | expected result | lines the report must name ("-" for none)
set(cases
  "program,hardware,common|fail|program/test_double.h:2: doubles/fake_clock.h,program/wrong_layer.cpp:4: recorders/diagram.h"
  "program,hardware,common,doubles|fail|program/wrong_layer.cpp:4: recorders/diagram.h"
  "program,hardware,common,recorders|fail|program/test_double.h:2: doubles/fake_clock.h"
  "program,hardware,common,recorders,doubles|pass|-"
  "program,common,recorders,doubles|fail|program/allowed.cpp:4: hardware/device.h")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 allowed)
  list(GET fields 1 expected)
  list(GET fields 2 named)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DALLOWED=${allowed} -DJUDGED=${judged} -P ${check}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "allowed ${allowed}: expected ${expected}, got ${got}\n${err}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  # The report names each wrong include, and nothing else.
  string(REGEX MATCHALL "program/[a-z_]+\\.(h|cpp):[0-9]+: [a-z/_]+\\.h" reported "${err}")
  if(named STREQUAL "-")
    set(named "")
  endif()
  string(REPLACE "," ";" named "${named}")
  if(NOT "${reported}" STREQUAL "${named}")
    message(SEND_ERROR "allowed ${allowed}: reported '${reported}', expected '${named}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} case(s) wrong")
endif()
