# Copies SOURCE to DESTINATION only when DESTINATION does not exist yet, so a
# settings file the user edited in the app folder is never replaced.
# Arguments: -DSOURCE= -DDESTINATION=
if(NOT EXISTS "${DESTINATION}")
  configure_file("${SOURCE}" "${DESTINATION}" COPYONLY)
endif()
