# A module's inner headers are for the module and its tests alone: the engine's matching pieces,
# for one, change with every rewrite of a scan, and a window or puzzle file that included them
# would tie itself to that. Every module includes by folder from the project root, so the
# compiler cannot tell an inner header from a public one; the configuration does.

# kf_private_includes(RESULT ROOT MODULE PUBLIC HEADER... INSIDE FOLDER... [WATCH]) sets RESULT to
# one "file: MODULE/Header.h" entry for every include of a header of MODULE that PUBLIC does not
# name, in the .cpp and .h files of ROOT's module folders (the folders with a CMakeLists.txt, so
# that no build folder is read) outside the INSIDE folders. Both "MODULE/..." and <MODULE/...>
# count, since both find the header. WATCH makes the configuration run again when one of the
# files read changes or a new one appears.
function(kf_private_includes result root module)
  cmake_parse_arguments(PARSE_ARGV 3 arg "WATCH" "" "PUBLIC;INSIDE")
  set(watch "")
  if(arg_WATCH)
    set(watch CONFIGURE_DEPENDS)
  endif()
  set(found "")
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(folder IN LISTS folders)
    if(NOT EXISTS ${root}/${folder}/CMakeLists.txt)
      continue()
    endif()
    file(GLOB_RECURSE files RELATIVE ${root} ${watch} ${root}/${folder}/*.cpp ${root}/${folder}/*.h)
    foreach(file IN LISTS files)
      set(inside FALSE)
      foreach(own IN LISTS arg_INSIDE)
        string(FIND "${file}" "${own}/" at)
        if(at EQUAL 0)
          set(inside TRUE)
        endif()
      endforeach()
      if(inside)
        continue()
      endif()
      if(arg_WATCH)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${root}/${file})
      endif()
      file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${module}/")
      foreach(line IN LISTS includes)
        string(REGEX MATCH "[\"<]${module}/([^\">]*)[\">]" named "${line}")
        if(NOT CMAKE_MATCH_1 IN_LIST arg_PUBLIC)
          list(APPEND found "${file}: ${module}/${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

# kf_check_private_headers(MODULE PUBLIC HEADER... INSIDE FOLDER...) stops the configuration when
# a file outside the INSIDE folders includes a header of MODULE that PUBLIC does not name.
function(kf_check_private_headers module)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;INSIDE")
  kf_private_includes(found ${PROJECT_SOURCE_DIR} ${module} PUBLIC ${arg_PUBLIC}
                      INSIDE ${arg_INSIDE} WATCH)
  if(found)
    list(JOIN found "\n  " lines)
    list(JOIN arg_PUBLIC ", " public)
    message(FATAL_ERROR "Diese Dateien binden innere Header von ${module}/ ein, die nur "
                        "${module}/ selbst und seine Tests benutzen (öffentlich sind ${public}):"
                        "\n  ${lines}")
  endif()
endfunction()
