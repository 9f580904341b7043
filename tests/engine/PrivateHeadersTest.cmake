# Runs with cmake -P: kf_private_includes on a small tree built in KF_WORK_DIR must find exactly
# the includes of an inner engine header from outside the engine's folders, however they are
# written, and nothing in the engine, its tests, a folder whose name merely starts alike, or a
# build folder.
cmake_minimum_required(VERSION 3.25)
include(${KF_SOURCE_DIR}/cmake/KfPrivateHeaders.cmake)

set(root ${KF_WORK_DIR}/tree)
file(REMOVE_RECURSE ${root})

function(put file text)
  file(WRITE ${root}/${file} "${text}")
endfunction()

put(engine/CMakeLists.txt "")
put(engine/Inner.h "#include \"engine/U_Term.h\"\n")
put(engine/Inner.cpp "#include \"engine/Inner.h\"\n")
put(ui/CMakeLists.txt "")
put(ui/Window.cpp "#include \"engine/U_Term.h\"\n#include \"engine/Inner.h\"\n")
put(ui/parts/Deep.h "  #  include \"engine/Inner.h\" // indented\n")
put(ui/Mention.cpp "// \"engine/Inner.h\" is not included here\n#include \"engineering/Inner.h\"\n")
put(ui/Angles.cpp "#include <engine/Inner.h>\n")
put(tests/CMakeLists.txt "")
put(tests/engine/InnerTest.cpp "#include \"engine/Inner.h\"\n")
put(tests/engineering/Test.cpp "#include \"engine/Inner.h\"\n")
put(tests/ui/WindowTest.cpp "#include \"engine/Inner.h\"\n")
# No CMakeLists.txt: a build folder, whose generated files are not the project's sources.
put(build/ui/moc_Window.cpp "#include \"engine/Inner.h\"\n")

kf_private_includes(found ${root} engine PUBLIC U_Term.h INSIDE engine tests/engine)
list(SORT found)
set(expected
    "tests/engineering/Test.cpp: engine/Inner.h"
    "tests/ui/WindowTest.cpp: engine/Inner.h"
    "ui/Angles.cpp: engine/Inner.h"
    "ui/Window.cpp: engine/Inner.h"
    "ui/parts/Deep.h: engine/Inner.h")
if(NOT "${found}" STREQUAL "${expected}")
  string(REPLACE ";" "\n  " found "${found}")
  string(REPLACE ";" "\n  " expected "${expected}")
  message(FATAL_ERROR "Gefunden:\n  ${found}\nErwartet:\n  ${expected}")
endif()
