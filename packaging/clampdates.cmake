# Run by CPack between installing the files into its staging folder and packing them: every file,
# link and folder there gets the build's one date, and so do the package's control files and its
# ar members (CPack dates those SOURCE_DATE_EPOCH, or else now), so that two builds of one commit
# give the same .deb.
set(epoch "${CPACK_HUEWICK_SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "clampdates: no date to give the files (CPACK_HUEWICK_SOURCE_DATE_EPOCH)")
endif()
file(GLOB_RECURSE staged LIST_DIRECTORIES TRUE "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(APPEND staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
foreach(path IN LISTS staged)
  execute_process(COMMAND touch --no-dereference --date=@${epoch} "${path}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
