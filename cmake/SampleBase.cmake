# Makes the sample receiver base unless a base is there already.
# Run with: cmake -DCTL=vorlinctl -DBASE=.../db.mdb -DSCRIPTS="a.sql;b.sql" -P SampleBase.cmake
if(EXISTS "${BASE}")
  return()
endif()
execute_process(COMMAND "${CTL}" --db "${BASE}" init ${SCRIPTS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not make the sample base ${BASE}")
endif()
