# Builds a SQLite file from a SQL script with the sqlite3 command, replacing the
# target only once the whole script has run.
# Arguments: -DSQLITE3= -DSQL= -DDATABASE=
set(partial "${DATABASE}.part")
file(REMOVE "${partial}")
execute_process(COMMAND "${SQLITE3}" -bail "${partial}"
  INPUT_FILE "${SQL}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${partial}")
  message(FATAL_ERROR "sqlite3 failed on ${SQL} (${result}):\n${errors}${output}")
endif()
file(RENAME "${partial}" "${DATABASE}")
