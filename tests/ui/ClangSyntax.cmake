# Compiles one source of the window with clang, syntax and semantics only, with the very flags the
# build gave it (taken from compile_commands.json): the window must build with clang as well as
# with g++, and clang refuses some C++20 that g++ takes, such as a lambda capturing a structured
# binding.
#
#   cmake -DCLANG=clang++ -DDATABASE=compile_commands.json -DSOURCE=FILE.cpp -P ClangSyntax.cmake
file(READ "${DATABASE}" database)
string(JSON entries LENGTH "${database}")
math(EXPR last "${entries} - 1")
foreach(index RANGE ${last})
  string(JSON file GET "${database}" ${index} file)
  if(NOT file STREQUAL SOURCE)
    continue()
  endif()
  string(JSON directory GET "${database}" ${index} directory)
  string(JSON command GET "${database}" ${index} command)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  # The compiler, its output file and "compile only" give way to clang's check without output.
  list(POP_FRONT arguments)
  list(FIND arguments -o output_flag)
  if(output_flag GREATER_EQUAL 0)
    math(EXPR output_file "${output_flag} + 1")
    list(REMOVE_AT arguments ${output_flag} ${output_file})
  endif()
  list(REMOVE_ITEM arguments -c)
  execute_process(COMMAND "${CLANG}" -fsyntax-only ${arguments} WORKING_DIRECTORY "${directory}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang übersetzt ${SOURCE} nicht")
  endif()
  return()
endforeach()
message(FATAL_ERROR "${SOURCE} fehlt in ${DATABASE}")
