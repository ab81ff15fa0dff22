# Builds the empty database backup: runs the schema script with isql on the embedded
# engine into a work database, backs it up with gbak, and removes the work files.
# Arguments: -DISQL= -DGBAK= -DSCHEMA_SQL= -DDATA_SQL= (rows, after the schema) -DWORK_DB= -DBACKUP=
# The embedded engine needs a user name only; no password is passed anywhere.
set(ENV{ISC_USER} SYSDBA)

set(script "${WORK_DB}.sql")
set(partial "${BACKUP}.part")
file(REMOVE "${WORK_DB}" "${script}" "${partial}")

string(REPLACE "'" "''" database_literal "${WORK_DB}")
file(READ "${SCHEMA_SQL}" schema)
set(rows "")
if(DATA_SQL)
  file(READ "${DATA_SQL}" rows)
endif()
file(WRITE "${script}"
  "CREATE DATABASE '${database_literal}' USER 'SYSDBA' DEFAULT CHARACTER SET WIN1252;\n${schema}\n${rows}")

execute_process(COMMAND "${ISQL}" -q -b -i "${script}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  file(REMOVE "${WORK_DB}")
  message(FATAL_ERROR "isql failed on ${script} (${result}):\n${errors}${output}")
endif()

execute_process(COMMAND "${GBAK}" -b "${WORK_DB}" "${partial}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE "${WORK_DB}" "${script}")
if(NOT result EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "gbak failed (${result}):\n${errors}${output}")
endif()
file(RENAME "${partial}" "${BACKUP}")
