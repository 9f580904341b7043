# Every module lists its sources in its CMakeLists.txt, so the build file says what is compiled.
# kf_check_listed(FILES...) stops the configuration when a .cpp or .h file below the current
# folder is missing from FILES: a forgotten file would otherwise drop its code or its tests
# without a word. The folder is searched again at every build, so a new file is noticed at once.
function(kf_check_listed)
  file(GLOB_RECURSE present RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(file IN LISTS present)
    if(NOT file IN_LIST ARGN)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${file} fehlt in der Quellenliste von "
                          "${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
