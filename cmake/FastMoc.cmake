# AUTOMOC hands moc the compiler's implicit include folders too, and moc then parses the whole
# standard library behind every Qt header. A wrapper leaves those folders out: the generated code
# is the same, in about half the time.
get_target_property(tonalis_moc Qt6::moc IMPORTED_LOCATION)
set(tonalis_moc_skipped_includes)
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND tonalis_moc_skipped_includes "-I${dir}")
endforeach()
if(tonalis_moc AND tonalis_moc_skipped_includes)
    list(JOIN tonalis_moc_skipped_includes "|" tonalis_moc_skipped_includes)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/moc.sh.in ${PROJECT_BINARY_DIR}/moc.sh @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION ${PROJECT_BINARY_DIR}/moc.sh)
endif()
